/*
 * Shows one tab page per digital output, each with a source group, an operating-logic group and
 * three level edits (threshold 1, threshold 2, hysteresis) with unit labels. Below the tabs, two
 * coloured squares show the outputs' states from the measurement block. UpdateOutput stores the
 * four raw registers in fields.raw, and ShowValues renders the three level codes in terms of a
 * source. Picking another source therefore re-renders the same stored codes. The edits are
 * read-only unless AllowChange is ticked. Save packs source and logic into the mode word, converts
 * the edits and queues one write; the marks and the guard are cleared only when that write
 * completes.
 */
#include "denvola/io/DgitalOutForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "denvola/io/IoFields.h"
#include "denvola/io/RadioGroup.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using common::SuiteText;

// Text ids handed to Texts() where no SuiteText value is used; the comment on each line gives its
// wording.
constexpr int kMoisture = 88;     // "Moisture"
constexpr int kTemperature = 92;  // "Temperature"
// Side of each square state indicator, in pixels.
constexpr int kIndicatorSize = 18;

// Returns bytes ready for setObjectName or constData, e.g. ("Shape", 1) gives "Shape1".
QByteArray Numbered(const char* name, int output) {
    return (QString(name) + QString::number(output)).toLatin1();
}

// The mode word holds the source in its low byte and the logic in its high byte. For example,
// 0x0102 gives source 2 (moisture) and logic 1 (on above).
int SourceOf(uint16_t mode) {
    return mode & 0xFF;
}
int LogicOf(uint16_t mode) {
    return mode >> 8;
}

}  // namespace

// AllowChangeToggled(false) comes after both NewPage calls because it walks the edits they create,
// and it starts every edit read-only.
TDgitalOutForm::TDgitalOutForm(TQxManageMainForm& main) : TManagerDialog(main, "DgitalOutForm") {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl");
    ShowWholeTabs(pages_);
    const TSaveRow row = NewSaveRow("BtnSave", Texts(), this);
    allowChange_ = row.allowChange;
    save_ = row.save;
    NewPage(1);
    NewPage(2);
    connect(save_, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(allowChange_, &QCheckBox::toggled, this, [this](bool allowed) { AllowChangeToggled(allowed); });
    AllowChangeToggled(false);

    auto* indicators = new QHBoxLayout;
    shapes_[0] = NewIndicator(1, indicators);
    indicators->addSpacing(24);
    shapes_[1] = NewIndicator(2, indicators);
    indicators->addStretch(1);
    // Both shapes exist by now, so UpdateStates(0) paints both black until the first measurement
    // block arrives.
    UpdateStates(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(indicators);
    layout->addLayout(row.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Texts().Add([this](const QString& text) { setWindowTitle(text); }, common::MessageTable::T4,
                static_cast<int>(SuiteText::DigitalOutputs));
}

// An item's position in each group is the code stored in the mode. Sources are 0 always off, 1
// always on, 2 moisture, 3 coefficient K and 4 temperature. Logic is 0 off above, 1 on above, 2 on
// inside and 3 off inside.
QWidget* TDgitalOutForm::NewPage(int output) {
    auto* widget = new QWidget(pages_);
    TOutputFields& fields = outputs_[static_cast<size_t>(output - 1)];
    fields.source =
        new TRadioGroup(Numbered("SrcGroup", output).constData(), Texts(), SuiteText::OutputSource, widget);
    fields.source->AddItem(Texts(), SuiteText::AlwaysOff);
    fields.source->AddItem(Texts(), SuiteText::AlwaysOn);
    fields.source->AddItem(Texts(), kMoisture);
    fields.source->AddItem(Texts(), SuiteText::CoefficientK);
    fields.source->AddItem(Texts(), kTemperature);
    // A click re-renders this output's values and logic state at once, without waiting for a read.
    fields.source->OnClick = [this, output](int source) { SourceClick(output, source); };
    fields.logic = new TRadioGroup(Numbered("LogicGroup", output).constData(), Texts(),
                                   SuiteText::OperatingLogic, widget);
    for (SuiteText logic : {SuiteText::LogicOffAbove, SuiteText::LogicOnAbove, SuiteText::LogicOnInside,
                            SuiteText::LogicOffInside})
        fields.logic->AddItem(Texts(), logic);

    fields.level1 = NewValueEdit(Numbered("EditLowLevel", output).constData(), widget);
    fields.level2 = NewValueEdit(Numbered("EditHighLevel", output).constData(), widget);
    fields.hysteresis = NewValueEdit(Numbered("EditHyst", output).constData(), widget);
    auto* grid = new QGridLayout;
    const std::array<SuiteText, 3> captions = {SuiteText::Threshold1, SuiteText::Threshold2,
                                               SuiteText::Hysteresis};
    const std::array<QLineEdit*, 3> edits = fields.Edits();
    // Captions and edits share an order. Item i puts its caption on grid row 2i across both
    // columns, and its edit and unit label on row 2i+1. For example, the hysteresis (i = 2) uses
    // rows 4 and 5, and the stretch on row 6 keeps them at the top.
    for (size_t i = 0; i < edits.size(); ++i) {
        QLineEdit* edit = edits[i];
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (allowChange_->isChecked())
                MarkChanged(edit, true);
        });
        auto* caption = new QLabel(widget);
        Texts().Add(caption, captions[i]);
        fields.units[i] = new QLabel(widget);
        // For example, output 2's hysteresis unit label is named "UnitLabel2_3".
        fields.units[i]->setObjectName(Numbered("UnitLabel", output) + "_" + QByteArray::number(int(i) + 1));
        fields.units[i]->setMinimumWidth(24);
        const int row = 2 * static_cast<int>(i);
        grid->addWidget(caption, row, 0, 1, 2);
        grid->addWidget(edit, row + 1, 0);
        grid->addWidget(fields.units[i], row + 1, 1);
    }
    grid->setRowStretch(6, 1);

    auto* layout = new QHBoxLayout(widget);
    layout->addWidget(fields.source, 0, Qt::AlignTop);
    layout->addWidget(fields.logic, 0, Qt::AlignTop);
    layout->addLayout(grid);
    // -1 stands for no source yet. The logic group is enabled only for sources from
    // kFirstMeasuredSource up to 4, the last item (temperature).
    ShowLogicEnabled(output, -1);

    // The tab index is captured so that the text callback retitles this page's own tab.
    const int index = pages_->addTab(widget, QString());
    const SuiteText page = output == 1 ? SuiteText::DigitalOutput1Page : SuiteText::DigitalOutput2Page;
    Texts().Add([this, index](const QString& text) { pages_->setTabText(index, text); },
                common::MessageTable::T4, static_cast<int>(page));
    return widget;
}

// The square's colour is its palette's Window colour, which autoFillBackground paints. The label
// follows it in the same row.
QFrame* TDgitalOutForm::NewIndicator(int output, QLayout* layout) {
    auto* shape = new QFrame(this);
    shape->setObjectName(Numbered("Shape", output));
    shape->setFixedSize(kIndicatorSize, kIndicatorSize);
    shape->setFrameShape(QFrame::Box);
    shape->setAutoFillBackground(true);
    auto* label = new QLabel(this);
    Texts().Add(label, output == 1 ? SuiteText::Output1 : SuiteText::Output2);
    layout->addWidget(shape);
    layout->addWidget(label);
    return shape;
}

// The image is indexed by the reg:: constants directly, so they are offsets from the block's first
// register. The state word comes from the measurement block and the settings from the setup block.
void TDgitalOutForm::BlockRead(uint16_t start, std::span<const uint16_t> image) {
    if (start == reg::MeasurementBlock.first) {
        UpdateStates(image[reg::DigitalOutputState]);
    } else if (start == reg::SetupBlock.first) {
        UpdateOutput(1, image[reg::Dig1Mode], image[reg::Dig1Level1], image[reg::Dig1Level2],
                     image[reg::Dig1Hysteresis]);
        UpdateOutput(2, image[reg::Dig2Mode], image[reg::Dig2Level1], image[reg::Dig2Level2],
                     image[reg::Dig2Hysteresis]);
    }
}

void TDgitalOutForm::UpdateOutput(int output, uint16_t mode, uint16_t level1, uint16_t level2,
                                  uint16_t hysteresis) {
    // Returning while AllowChange is ticked keeps the typed values and the stored raw registers
    // alike.
    if (allowChange_->isChecked())
        return;
    TOutputFields& fields = outputs_[static_cast<size_t>(output - 1)];
    // raw[0] is the mode and raw[1..3] are the level codes that ShowValues reads.
    fields.raw = {mode, level1, level2, hysteresis};
    fields.source->SetItemIndex(SourceOf(mode));
    fields.logic->SetItemIndex(LogicOf(mode));
    ShowValues(output, SourceOf(mode));
    ShowLogicEnabled(output, SourceOf(mode));
    MarkOutput(output, false);
}

// Bit i of the state drives square i: a set bit gives red and a clear bit gives black. For
// example, state 2 leaves output 1 black and turns output 2 red. The palette is set only when the
// colour actually changes.
void TDgitalOutForm::UpdateStates(uint16_t state) {
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const QColor colour = (state >> i & 1) != 0 ? QColor(Qt::red) : QColor(Qt::black);
        QPalette palette = shapes_[i]->palette();
        if (palette.color(QPalette::Window) == colour)
            continue;
        palette.setColor(QPalette::Window, colour);
        shapes_[i]->setPalette(palette);
    }
}

void TDgitalOutForm::SourceClick(int output, int source) {
    // The same stored codes in the new source's terms; nothing is written until Save.
    ShowValues(output, source);
    ShowLogicEnabled(output, source);
}

// raw is offset by one because raw[0] is the mode. The third edit is converted as a hysteresis,
// and the unit labels follow the source.
void TDgitalOutForm::ShowValues(int output, int source) {
    const TOutputFields& fields = outputs_[static_cast<size_t>(output - 1)];
    const int precision = Precision();
    const std::array<QLineEdit*, 3> edits = fields.Edits();
    for (size_t i = 0; i < edits.size(); ++i) {
        const bool hysteresis = i == 2;
        ShowText(edits[i], meter2::DigitalLevelText(source, fields.raw[i + 1], precision, hysteresis));
        fields.units[i]->setText(QString::fromStdString(meter2::DigitalLevelUnit(source)));
    }
}

void TDgitalOutForm::ShowLogicEnabled(int output, int source) {
    outputs_[static_cast<size_t>(output - 1)].logic->setEnabled(source >= kFirstMeasuredSource &&
                                                                source <= 4);
}

// Here the guard controls whether the edits can be typed into at all, not only whether typing
// marks them as changed.
void TDgitalOutForm::AllowChangeToggled(bool allowed) {
    for (const TOutputFields& fields : outputs_) {
        for (QLineEdit* edit : fields.Edits())
            edit->setReadOnly(!allowed);
    }
}

void TDgitalOutForm::MarkOutput(int output, bool changed) {
    for (QLineEdit* edit : outputs_[static_cast<size_t>(output - 1)].Edits())
        MarkChanged(edit, changed);
}

// The visible tab gives the output: index 0 is output 1 and index 1 is output 2.
void TDgitalOutForm::SaveClick() {
    const int output = pages_->currentIndex() + 1;
    const TOutputFields& fields = outputs_[static_cast<size_t>(output - 1)];
    const uint16_t stored = fields.raw[0];
    // A field whose value no item stands for keeps the value the meter reported.
    const int source = fields.source->ItemIndex() >= 0 ? fields.source->ItemIndex() : SourceOf(stored);
    const int logic = fields.logic->ItemIndex() >= 0 ? fields.logic->ItemIndex() : LogicOf(stored);
    // The mode is rebuilt from source and logic alone. For example, source 4 with logic 2 gives
    // 0x0204.
    const auto mode = static_cast<uint16_t>(source | logic << 8);
    std::array<uint16_t, 3> codes{};
    const std::array<QLineEdit*, 3> edits = fields.Edits();
    // Every field converts before anything is queued: a refused save sends nothing.
    const bool converted = RunSave([&] {
        // The same source and precision used for display convert the text back, and i == 2 marks
        // the hysteresis.
        for (size_t i = 0; i < edits.size(); ++i)
            codes[i] = meter2::DigitalLevelCode(source, NormalizedText(edits[i]), Precision(), i == 2);
    });
    if (!converted)
        return;
    meter2::TZidurivaComm2& comm = Comm();
    // Clearing the queue first means this write is not waiting behind earlier queued requests.
    comm.ClearQueue();
    // The guard stays until the meter has taken the values: a failed write keeps what was typed.
    auto done = [this, output](int, int) {
        MarkOutput(output, false);
        allowChange_->setChecked(false);
    };
    if (output == 1)
        comm.WriteDigitalOutput1(mode, codes[0], codes[1], codes[2], done, FailureNotice());
    else
        comm.WriteDigitalOutput2(mode, codes[0], codes[1], codes[2], done, FailureNotice());
}

}  // namespace zid::denvola
