/*
 * Builds a dialog with one tab page per current output, each holding a source choice, a signal
 * range choice, a fixed-current edit and the two limit edits. BlockRead passes each output's
 * registers from the setup block to UpdateOutput, which fills that page unless AllowChange is
 * ticked, and remembers the mode word. Typing into an edit while AllowChange is ticked marks the
 * edit as changed. Save converts the visible page, builds a new mode word from the remembered one
 * plus the chosen source and type, clears the comm queue and queues one write for that output.
 * outputs_ is indexed by output number minus one.
 */
#include "denvola/io/CurrOutSettingsForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "denvola/io/IoFields.h"
#include "denvola/io/RadioGroup.h"
#include "meter2/CurrentOutput.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using common::SuiteText;

// Text ids handed to Texts() where no SuiteText value is used; the comment on each line gives its
// wording.
constexpr int kMinimum = 61;      // "Minimum"
constexpr int kMaximum = 62;      // "Maximum"
constexpr int kMoisture = 88;     // "Moisture"
constexpr int kTemperature = 92;  // "Temperature"

constexpr int kSourceMask = 0x0F;
constexpr int kTypeShift = 8;

// Gives per-output object names, e.g. ("RGSrc", 2) gives "RGSrc2".
QString Numbered(const char* name, int output) {
    return QString(name) + QString::number(output);
}

}  // namespace

// Both pages are built on one tab widget, and the save row sits below them. SetFixedSize makes the
// dialog take the size of its contents.
TCurrOutSettingsForm::TCurrOutSettingsForm(TQxManageMainForm& main)
    : TManagerDialog(main, "CurrOutSettingsForm") {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl");
    ShowWholeTabs(pages_);
    const TSaveRow row = NewSaveRow("BtnSave", Texts(), this);
    allowChange_ = row.allowChange;
    save_ = row.save;
    NewPage(1);
    NewPage(2);
    connect(save_, &QPushButton::clicked, this, [this] { SaveClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(row.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Texts().Add([this](const QString& text) { setWindowTitle(text); }, common::MessageTable::T4,
                static_cast<int>(SuiteText::CurrentOutputs));
}

// An item's position in each radio group is the code it stands for. For the source, 0 is the
// current value, 1 moisture and 2 temperature. For the type, 0 is 4..20 mA, 1 is 0..20 mA and 2 is
// 0..24 mA. UpdateOutput selects items by these codes, and SaveClick writes the selected index
// back as the code.
QWidget* TCurrOutSettingsForm::NewPage(int output) {
    auto* widget = new QWidget(pages_);
    TOutputFields& fields = outputs_[static_cast<size_t>(output - 1)];
    // The Latin-1 bytes are held in a local so that constData() points to live memory while
    // TRadioGroup is constructed.
    const QByteArray sourceName = Numbered("RGSrc", output).toLatin1();
    fields.source = new TRadioGroup(sourceName.constData(), Texts(), SuiteText::OutputSource, widget);
    fields.source->AddItem(Texts(), SuiteText::CurrentValueSource);
    fields.source->AddItem(Texts(), kMoisture);
    fields.source->AddItem(Texts(), kTemperature);
    const QByteArray typeName = Numbered("RGtype", output).toLatin1();
    fields.type = new TRadioGroup(typeName.constData(), Texts(), SuiteText::SignalType, widget);
    for (const char* range : {"4..20 mA", "0..20 mA", "0..24 mA"})
        fields.type->AddItem(range);

    fields.fixed = NewValueEdit(Numbered("FixEdit", output).toLatin1().constData(), widget);
    fields.min = NewValueEdit(Numbered("MinValEdit", output).toLatin1().constData(), widget);
    fields.max = NewValueEdit(Numbered("MaxValEdit", output).toLatin1().constData(), widget);
    // Edits are flagged as changed only while AllowChange is ticked, so text shown by UpdateOutput
    // is never flagged.
    for (QLineEdit* edit : fields.Edits()) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (allowChange_->isChecked())
                MarkChanged(edit, true);
        });
    }

    auto* fixedLabel = new QLabel(widget);
    Texts().Add(fixedLabel, SuiteText::FixedCurrent);
    auto* fixedRow = new QHBoxLayout;
    fixedRow->addWidget(fixedLabel);
    fixedRow->addStretch(1);
    fixedRow->addWidget(fields.fixed);

    auto* range = new QGroupBox(widget);
    range->setObjectName(Numbered("RangeGroup", output));
    Texts().Add(range, SuiteText::SettingRange);
    auto* minLabel = new QLabel(range);
    Texts().Add(minLabel, kMinimum);
    auto* maxLabel = new QLabel(range);
    Texts().Add(maxLabel, kMaximum);
    auto* rangeGrid = new QGridLayout(range);
    rangeGrid->addWidget(minLabel, 0, 0);
    rangeGrid->addWidget(fields.min, 0, 1);
    rangeGrid->addWidget(maxLabel, 1, 0);
    rangeGrid->addWidget(fields.max, 1, 1);
    rangeGrid->setColumnStretch(0, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(fields.type);
    right->addLayout(fixedRow);
    right->addWidget(range);
    right->addStretch(1);
    auto* layout = new QHBoxLayout(widget);
    layout->addWidget(fields.source, 0, Qt::AlignTop);
    layout->addLayout(right);

    // The tab index is captured so that the text callback retitles this page's own tab.
    const int index = pages_->addTab(widget, QString());
    const SuiteText page =
        output == 1 ? SuiteText::FirstCurrentOutputPage : SuiteText::SecondCurrentOutputPage;
    Texts().Add([this, index](const QString& text) { pages_->setTabText(index, text); },
                common::MessageTable::T4, static_cast<int>(page));
    return widget;
}

// Only the setup block carries output settings; any other block is ignored. The image is indexed
// by the reg:: constants directly, so they are offsets from the block's first register.
void TCurrOutSettingsForm::BlockRead(uint16_t start, std::span<const uint16_t> image) {
    if (start != reg::SetupBlock.first)
        return;
    UpdateOutput(1, image[reg::Out1Mode], image[reg::Out1FixedCode], image[reg::Out1Min],
                 image[reg::Out1Max]);
    UpdateOutput(2, image[reg::Out2Mode], image[reg::Out2FixedCode], image[reg::Out2Min],
                 image[reg::Out2Max]);
}

// Returning while AllowChange is ticked leaves both the typed text and the remembered mode
// untouched. The mode is stored so that SaveClick can keep the bits the page does not show.
void TCurrOutSettingsForm::UpdateOutput(int output, uint16_t mode, uint16_t fixedCode, uint16_t min,
                                        uint16_t max) {
    if (allowChange_->isChecked())
        return;
    TOutputFields& fields = outputs_[static_cast<size_t>(output - 1)];
    fields.mode = mode;
    const int type = meter2::OutputSignalType(mode);
    const int source = meter2::OutputSource(mode);
    fields.type->SetItemIndex(type);
    fields.source->SetItemIndex(source);
    // The limits of a fixed current are not used by the meter; they show (and are written back)
    // as the raw values they are, so that a save keeps them.
    ShowText(fields.min, meter2::OutputLimitText(source, min, Precision()));
    ShowText(fields.max, meter2::OutputLimitText(source, max, Precision()));
    ShowText(fields.fixed, meter2::CurrentText(type, fixedCode));
    MarkOutput(output, false);
}

void TCurrOutSettingsForm::MarkOutput(int output, bool changed) {
    for (QLineEdit* edit : outputs_[static_cast<size_t>(output - 1)].Edits())
        MarkChanged(edit, changed);
}

// The visible tab gives the output: index 0 is output 1 and index 1 is output 2.
void TCurrOutSettingsForm::SaveClick() {
    const int output = pages_->currentIndex() + 1;
    const TOutputFields& fields = outputs_[static_cast<size_t>(output - 1)];
    // A field whose value no item stands for keeps the value the meter reported.
    const int source =
        fields.source->ItemIndex() >= 0 ? fields.source->ItemIndex() : meter2::OutputSource(fields.mode);
    const int type =
        fields.type->ItemIndex() >= 0 ? fields.type->ItemIndex() : meter2::OutputSignalType(fields.mode);
    // Only the source and type are replaced; bits 4..7 of the mode last read are carried over.
    const auto mode =
        static_cast<uint16_t>((fields.mode & ~(kSourceMask | 0xFF00)) | source | type << kTypeShift);
    uint16_t fixedCode = 0, min = 0, max = 0;
    // Every field converts before anything is queued: a refused save sends nothing.
    const bool converted = RunSave([&] {
        fixedCode = meter2::CurrentCodeOfText(type, NormalizedText(fields.fixed));
        min = meter2::OutputLimitCode(source, NormalizedText(fields.min), Precision());
        max = meter2::OutputLimitCode(source, NormalizedText(fields.max), Precision());
    });
    if (!converted)
        return;
    // Clearing the queue first means this write is not waiting behind earlier queued requests.
    meter2::TZidurivaComm2& comm = Comm();
    comm.ClearQueue();
    auto done = [this, output](int, int) { MarkOutput(output, false); };
    if (output == 1)
        comm.WriteCurrentOutput1(mode, fixedCode, min, max, done, FailureNotice());
    else
        comm.WriteCurrentOutput2(mode, fixedCode, min, max, done, FailureNotice());
    // The guard is lifted as soon as the write is queued, so the next setup read refills the page.
    allowChange_->setChecked(false);
}

}  // namespace zid::denvola
