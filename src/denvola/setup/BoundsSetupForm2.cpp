#include "denvola/setup/BoundsSetupForm2.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "denvola/QxManageMainForm.h"
#include "denvola/setup/ScanRangeEntry.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;

constexpr int kMHz = 0;
constexpr int kCaption = 11;  // "Scan range"
constexpr int kBottom = 34;
constexpr int kTop = 35;
constexpr int kStep = 36;
constexpr int kDesired = 45;  // "Desired values"

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TBoundsSetupForm2::TBoundsSetupForm2(TQxManageMainForm& main) : TManagerDialog(main, "BoundsSetupForm2") {
    auto* group = new QGroupBox(this);
    Texts().Add(group, kDesired);
    newBot_ = FrequencyEdit("NewBot");
    newTop_ = FrequencyEdit("NewTop");
    newStep_ = FrequencyEdit("NewStep");
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (auto [entry, edit] : {std::pair{kBottom, newBot_}, {kTop, newTop_}, {kStep, newStep_}}) {
        auto* label = new QLabel(group);
        Texts().Add(label, entry);
        auto* unit = new QLabel(group);
        Texts().Add(unit, kMHz);
        edit->setParent(group);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(unit, row, 2);
        ++row;
    }
    lblSize_ = new QLabel(group);
    lblSize_->setObjectName("LblSize");
    lblTime_ = new QLabel(group);
    lblTime_->setObjectName("LblTime");
    grid->addWidget(lblSize_, row++, 0, 1, 3);
    grid->addWidget(lblTime_, row, 0, 1, 3);

    LayOutWithSave({group}, "SaveFrBtn", [this] { SaveClick(); });
    Texts().AddTitle(this, kCaption);
}

QLineEdit* TBoundsSetupForm2::FrequencyEdit(const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { FieldEdited(edit); });
    return edit;
}

void TBoundsSetupForm2::BlockRead(uint16_t start, std::span<const uint16_t> image) {
    if (start == reg::SetupBlock.first)
        UpdateRange(ScanRangeOf(image), image[reg::DigitizeDelay]);
}

void TBoundsSetupForm2::UpdateRange(const TScanRange& range, uint16_t digitizeDelay) {
    range_ = range;
    digitizeDelay_ = digitizeDelay;
    ShowSize(range.StepCount);
    if (flags_.Shows())
        ShowRange(range);
}

void TBoundsSetupForm2::ShowRange(const TScanRange& range) {
    newBot_->setText(Q(meter2::KHzText(range.BottomKHz())));
    newTop_->setText(Q(meter2::KHzText(range.TopKHz())));
    newStep_->setText(Q(meter2::KHzText(range.Step)));
    for (QLineEdit* edit : {newBot_, newTop_, newStep_})
        MarkChanged(edit, false);
}

void TBoundsSetupForm2::ShowSize(uint16_t stepCount) {
    shownSteps_ = stepCount;
    lblSize_->setText(Q(SpectrumSizeText(stepCount, Language())));
    lblTime_->setText(Q(SweepTimeText(stepCount, digitizeDelay_, Language())));
}

void TBoundsSetupForm2::LanguageChanged() {
    if (range_)
        ShowSize(shownSteps_);
}

void TBoundsSetupForm2::showEvent(QShowEvent* event) {
    TManagerDialog::showEvent(event);
    if (event->spontaneous())
        return;
    flags_.Opened();
    for (QLineEdit* edit : {newBot_, newTop_, newStep_})
        MarkChanged(edit, false);
    if (range_)
        UpdateRange(*range_, digitizeDelay_);
}

void TBoundsSetupForm2::FieldEdited(QLineEdit* field) {
    flags_.Edited();
    NormalizedText(field);
    MarkChanged(field, true);
}

void TBoundsSetupForm2::SaveClick() {
    RunSave([this] {
        const TScanRange range = TypedScanRange(NormalizedText(newBot_), NormalizedText(newTop_),
                                                NormalizedText(newStep_), Language());
        // The fields show what the meter will hold: the bottom on a multiple of the step, the
        // top a whole number of steps above it.
        ShowSize(range.StepCount);
        newStep_->setText(Q(meter2::KHzText(range.Step)));
        newBot_->setText(Q(meter2::KHzText(range.BottomKHz())));
        newTop_->setText(Q(meter2::KHzText(range.TopKHz())));
        Comm().ClearQueue();
        const unsigned save = flags_.Saved();
        Comm().WriteScanRange(
            range.StartIndex, range.StepCount, range.Step, [this, save](int, int) { Acknowledged(save); },
            FailureNotice());
        Comm().ReadSetup();
        Comm().SendCommand(meter2::cmd::Commit, 0, 0);
        // Points of the old range would be drawn over as if they belonged to the new one.
        Main().ClearSpectrum();
    });
}

void TBoundsSetupForm2::Acknowledged(unsigned save) {
    if (!flags_.Acknowledged(save))
        return;
    for (QLineEdit* edit : {newBot_, newTop_, newStep_})
        MarkChanged(edit, false);
}

}  // namespace zid::denvola
