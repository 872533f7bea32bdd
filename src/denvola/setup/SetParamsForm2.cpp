/*
 * Edits the meter's minimum search settings (algorithm, off-leveling, minimum depth and peak
 * width) and writes them back. Values come in through BlockRead, which takes them from a setup
 * block image and passes them to UpdateParameters; they are kept in meter_ and put into the fields
 * only when flags_ allows it, while the peak width's frequency label always follows the latest
 * scan step. User edits go through FieldEdited, which marks every field that differs from meter_.
 * SaveClick queues one algorithm write followed by a setup read, and a matching acknowledgement
 * clears the changed marks.
 */
#include "denvola/setup/SetParamsForm2.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>

#include "common/MessageTables.h"
#include "denvola/setup/TypedValue.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;

// Entry of the message table whose text is put after the peak width's frequency.
constexpr int kMHz = 0;
constexpr int kCaption = 15;           // "Algorithm settings"
constexpr int kDesired = 45;           // "Desired values"
constexpr int kAlgorithm = 53;         // "Determining algorithm"
constexpr int kNonHorizontality = 57;  // "Off-leveling"
constexpr int kDepth = 58;             // "Minimum depth (not less)"
constexpr int kWidth = 59;             // "Minimum width"
constexpr int kMaxAlgorithm = 20;
// The peak width spin box runs from -1 to 60 scan points.
constexpr int kMinWidth = -1;
constexpr int kMaxWidth = 60;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Gives TypedEquals the same text-to-code conversion that SaveClick writes with.
uint16_t IndexOf(const std::string& text) {
    return meter2::IndexCode(text);
}

}  // namespace

TSetParamsForm2::TSetParamsForm2(TQxManageMainForm& main) : TManagerDialog(main, "SetParamsForm2") {
    auto* group = new QGroupBox(this);
    Texts().Add(group, kDesired);
    editAlg_ = new QSpinBox(group);
    editAlg_->setObjectName("EditAlg");
    editAlg_->setRange(0, kMaxAlgorithm);
    editHorz_ = IntegerEdit("EditHorz");
    editDepth_ = IntegerEdit("EditDepth");
    editTailSize_ = new QSpinBox(group);
    editTailSize_->setObjectName("EditTailSize");
    editTailSize_->setRange(kMinWidth, kMaxWidth);
    frecStep_ = new QLabel(group);
    frecStep_->setObjectName("FrecStep");
    // The spin boxes report edits through valueChanged; the line edits report through textEdited
    // in IntegerEdit.
    for (QSpinBox* spin : {editAlg_, editTailSize_})
        connect(spin, &QSpinBox::valueChanged, this, [this] { FieldEdited(); });

    auto* grid = new QGridLayout(group);
    int row = 0;
    for (auto [entry, field] : {std::pair<int, QWidget*>{kAlgorithm, editAlg_},
                                {kNonHorizontality, editHorz_},
                                {kDepth, editDepth_},
                                {kWidth, editTailSize_}}) {
        auto* label = new QLabel(group);
        Texts().Add(label, entry);
        // IntegerEdit creates the line edits with the dialog as parent; they are reparented here
        // so they sit inside the group box this grid lays out.
        field->setParent(group);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    // row - 1 is the last row, the peak width's, so the frequency label sits beside the width
    // field.
    grid->addWidget(frecStep_, row - 1, 2);

    LayOutWithSave({group}, "SaveParBtn", [this] { SaveClick(); });
    Texts().AddTitle(this, kCaption);
}

QLineEdit* TSetParamsForm2::IntegerEdit(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    // textEdited fires only when the user types, not on setText from ShowParameters, so a meter
    // update never starts an edit; NormalizedText rewrites the text before the comparison.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
        NormalizedText(edit);
        FieldEdited();
    });
    return edit;
}

void TSetParamsForm2::BlockRead(uint16_t start, std::span<const uint16_t> image) {
    // Only a read that starts at the setup block carries these registers; reads of other blocks
    // are ignored.
    if (start != reg::SetupBlock.first)
        return;
    // The peak width register is taken as signed, so a raw 0xFFFF becomes -1 and fits the spin
    // box's lower end.
    UpdateParameters({image[reg::SearchAlgorithm], image[reg::NonHorizontality], image[reg::MinDepth],
                      static_cast<int16_t>(image[reg::PeakWidth])},
                     image[reg::ScanStep]);
}

void TSetParamsForm2::UpdateParameters(const TParameters& parameters, uint16_t scanStep) {
    meter_ = parameters;
    scanStep_ = scanStep;
    // While flags_ says the fields are the user's (an edit or a pending save), the new values are
    // only stored, but the frequency label still follows the new scan step.
    if (flags_.Shows())
        ShowParameters();
    else
        ShowPeakWidth();
}

void TSetParamsForm2::ShowParameters() {
    // Before the first read there is nothing to show, and the fields keep what they hold.
    if (!meter_)
        return;
    {
        // The user's changes start the edit, the meter's do not.
        const QSignalBlocker algorithm(editAlg_);
        const QSignalBlocker width(editTailSize_);
        editAlg_->setValue(meter_->Algorithm);
        editTailSize_->setValue(meter_->PeakWidth);
    }
    editHorz_->setText(QString::number(meter_->NonHorizontality));
    editDepth_->setText(QString::number(meter_->MinDepth));
    CompareFields();
    ShowPeakWidth();
}

void TSetParamsForm2::ShowPeakWidth() {
    // The width is multiplied by the scan step in kHz as a 64-bit product; for example a width of
    // 5 at a step of 20 gives 100 for KHzText, followed by the unit text in the current language.
    frecStep_->setText("(" + Q(meter2::KHzText(int64_t{editTailSize_->value()} * scanStep_)) + " " +
                       common::T1(kMHz, Language()) + ")");
}

void TSetParamsForm2::LanguageChanged() {
    ShowPeakWidth();
}

void TSetParamsForm2::showEvent(QShowEvent* event) {
    TManagerDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // only an explicit show resets the edit state, clears the marks and reloads the meter's
    // values.
    if (event->spontaneous())
        return;
    flags_.Opened();
    for (QWidget* field : std::initializer_list<QWidget*>{editAlg_, editHorz_, editDepth_, editTailSize_})
        MarkChanged(field, false);
    ShowParameters();
}

void TSetParamsForm2::FieldEdited() {
    flags_.Edited();
    CompareFields();
    ShowPeakWidth();
}

void TSetParamsForm2::CompareFields() {
    // Without values from the meter nothing can match, so every field is marked as changed.
    if (!meter_) {
        for (QWidget* field : std::initializer_list<QWidget*>{editAlg_, editHorz_, editDepth_, editTailSize_})
            MarkChanged(field, true);
        return;
    }
    // A value the spin box cannot hold (a meter beyond its range) shows as changed.
    MarkChanged(editAlg_, editAlg_->value() != meter_->Algorithm);
    MarkChanged(editTailSize_, editTailSize_->value() != meter_->PeakWidth);
    // The line edits are compared through TypedEquals and IndexOf rather than as text, using the
    // conversion the save writes with.
    MarkChanged(editHorz_, !TypedEquals(IndexOf, editHorz_->text().toStdString(), meter_->NonHorizontality));
    MarkChanged(editDepth_, !TypedEquals(IndexOf, editDepth_->text().toStdString(), meter_->MinDepth));
}

void TSetParamsForm2::SaveClick() {
    RunSave([this] {
        // Commits half-typed text in both spin boxes, so value() below writes what the user sees.
        editAlg_->interpretText();
        editTailSize_->interpretText();
        const uint16_t horizontality = meter2::IndexCode(NormalizedText(editHorz_));
        const uint16_t depth = meter2::IndexCode(NormalizedText(editDepth_));
        // Pending requests are dropped so the write goes out next; the ReadSetup queued after it
        // brings the stored values back through BlockRead.
        Comm().ClearQueue();
        // The number flags_.Saved returns travels with the acknowledgement, and
        // flags_.Acknowledged decides by it whether the marks may be cleared.
        const unsigned save = flags_.Saved();
        Comm().WriteAlgorithm(
            static_cast<uint16_t>(editAlg_->value()), horizontality, depth,
            static_cast<int16_t>(editTailSize_->value()), [this, save](int, int) { Acknowledged(save); },
            FailureNotice());
        Comm().ReadSetup();
    });
}

void TSetParamsForm2::Acknowledged(unsigned save) {
    if (!flags_.Acknowledged(save))
        return;
    for (QWidget* field : std::initializer_list<QWidget*>{editAlg_, editHorz_, editDepth_, editTailSize_})
        MarkChanged(field, false);
}

}  // namespace zid::denvola
