#include "denvola/setup/AverageForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>

#include "common/SuiteTexts.h"
#include "meter2/RegisterMap.h"
#include "meter2/ZidurivaComm2.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using common::SuiteText;

constexpr int kCaption = 244;  // "Processing measurements"
constexpr int kMaxCount = 127;
constexpr int kMinJump = 10;  // kHz
constexpr int kMaxJump = 1000;
constexpr int kJumpStep = 10;
constexpr int kMaxOutliers = 10;

}  // namespace

TAverageForm::TAverageForm(TQxManageMainForm& main) : TManagerDialog(main, "AverageForm") {
    auto* degree = new QGroupBox(this);
    Texts().Add(degree, SuiteText::AveragingDegree);
    editAvg_ = Spin("EditAvg", 1, kMaxCount, 1);
    auto* degreeLayout = new QHBoxLayout(degree);
    editAvg_->setParent(degree);
    degreeLayout->addWidget(editAvg_);
    degreeLayout->addStretch();

    auto* filter = new QGroupBox(this);
    Texts().Add(filter, SuiteText::OutlierFilter);
    editEdge_ = Spin("EditEdge", 1, kMaxOutliers, 1);
    editJump_ = Spin("EditJump", kMinJump, kMaxJump, kJumpStep);
    auto* grid = new QGridLayout(filter);
    int row = 0;
    for (auto [entry, spin] :
         {std::pair{SuiteText::AllowedOutliers, editEdge_}, {SuiteText::AllowedJump, editJump_}}) {
        auto* label = new QLabel(filter);
        Texts().Add(label, entry);
        spin->setParent(filter);
        grid->addWidget(label, row, 0);
        grid->addWidget(spin, row, 1);
        ++row;
    }

    LayOutWithSave({degree, filter}, "SaveBtn", [this] { SaveClick(); });
    Texts().AddTitle(this, kCaption);
}

QSpinBox* TAverageForm::Spin(const char* name, int low, int high, int step) {
    auto* spin = new QSpinBox(this);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setSingleStep(step);
    connect(spin, &QSpinBox::valueChanged, this, [this] { FieldEdited(); });
    return spin;
}

void TAverageForm::BlockRead(uint16_t start, std::span<const uint16_t> image) {
    if (start == reg::SetupBlock.first)
        UpdateParameters({image[reg::AverageCount], image[reg::AllowedJump], image[reg::AllowedOutliers]});
}

void TAverageForm::UpdateParameters(const TAveraging& averaging) {
    meter_ = averaging;
    if (flags_.Shows())
        ShowParameters();
}

void TAverageForm::ShowParameters() {
    if (!meter_)
        return;
    {
        // The user's changes start the edit, the meter's do not.
        const QSignalBlocker avg(editAvg_);
        const QSignalBlocker jump(editJump_);
        const QSignalBlocker edge(editEdge_);
        editAvg_->setValue(meter_->Count);
        editJump_->setValue(meter_->Jump);
        editEdge_->setValue(meter_->Outliers);
    }
    CompareFields();
}

void TAverageForm::showEvent(QShowEvent* event) {
    TManagerDialog::showEvent(event);
    if (event->spontaneous())
        return;
    flags_.Opened();
    for (QSpinBox* spin : {editAvg_, editEdge_, editJump_})
        MarkChanged(spin, false);
    ShowParameters();
}

void TAverageForm::FieldEdited() {
    flags_.Edited();
    CompareFields();
}

void TAverageForm::CompareFields() {
    // A meter's value beyond a field's range cannot be shown as it is: the field shows it changed.
    const std::optional<TAveraging> m = meter_;
    MarkChanged(editAvg_, !m || editAvg_->value() != m->Count);
    MarkChanged(editJump_, !m || editJump_->value() != m->Jump);
    MarkChanged(editEdge_, !m || editEdge_->value() != m->Outliers);
}

void TAverageForm::SaveClick() {
    // The spin boxes hold only values of the registers' ranges. The write queues behind what is
    // already waiting; the next setup block of the polling cycle shows what the meter took.
    for (QSpinBox* spin : {editAvg_, editEdge_, editJump_})
        spin->interpretText();
    const unsigned save = flags_.Saved();
    Comm().WriteAveraging(
        static_cast<uint16_t>(editAvg_->value()), static_cast<uint16_t>(editJump_->value()),
        static_cast<uint16_t>(editEdge_->value()), [this, save](int, int) { Acknowledged(save); },
        FailureNotice());
}

void TAverageForm::Acknowledged(unsigned save) {
    if (!flags_.Acknowledged(save))
        return;
    for (QSpinBox* spin : {editAvg_, editEdge_, editJump_})
        MarkChanged(spin, false);
}

}  // namespace zid::denvola
