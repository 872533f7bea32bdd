/*
 * Shows and sets the meter's calibration frequency, shows the correction of the last calibration
 * and sends the two calibration commands. BlockRead takes the frequency from the setup block,
 * storing it always but showing it only while flags_.Shows() holds. The correction comes from the
 * measurement block and is always shown. A save and a command both take a number from
 * flags_.Saved, and only the acknowledgement carrying the latest number lets pushed frequencies
 * back into the field.
 */
#include "denvola/setup/SetClbForm2.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "denvola/setup/TypedValue.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;

constexpr int kMHz = 0;
constexpr int kSave = 4;
constexpr int kCaption = 10;     // "Calibration frequency"
constexpr int kEmpty = 37;       // "<F> Empty sensor calibration"
constexpr int kDry = 38;         // "<0> "Dry" calibration"
constexpr int kDesired = 45;     // "Desired values"
constexpr int kCorrection = 91;  // "Correction"

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TSetClbForm2::TSetClbForm2(TQxManageMainForm& main) : TManagerDialog(main, "SetClbForm2") {
    auto* group = new QGroupBox(this);
    Texts().Add(group, kDesired);
    newClb_ = new QLineEdit(group);
    newClb_->setObjectName("NewClb");
    connect(newClb_, &QLineEdit::textEdited, this, [this] { FrequencyEdited(); });
    saveClbBtn_ = new QPushButton(group);
    saveClbBtn_->setObjectName("SaveClbBtn");
    Texts().Add(saveClbBtn_, kSave);
    connect(saveClbBtn_, &QPushButton::clicked, this, [this] { SaveClick(); });
    auto* unit = new QLabel(group);
    Texts().Add(unit, kMHz);
    editCorr_ = new QLineEdit(group);
    editCorr_->setObjectName("EditCorr");
    editCorr_->setReadOnly(true);
    auto* corrLabel = new QLabel(group);
    Texts().Add(corrLabel, kCorrection);
    auto* grid = new QGridLayout(group);
    grid->addWidget(newClb_, 0, 0);
    grid->addWidget(unit, 0, 1);
    grid->addWidget(saveClbBtn_, 0, 2);
    grid->addWidget(corrLabel, 1, 0, 1, 3);
    grid->addWidget(editCorr_, 2, 0);

    emptyBtn_ = new QPushButton(this);
    emptyBtn_->setObjectName("EmptyBtn");
    Texts().Add(emptyBtn_, kEmpty);
    connect(emptyBtn_, &QPushButton::clicked, this,
            [this] { CommandClick(meter2::cmd::CalibrateEmpty, newClb_); });
    calibrBtn_ = new QPushButton(this);
    calibrBtn_->setObjectName("CalibrBtn");
    Texts().Add(calibrBtn_, kDry);
    connect(calibrBtn_, &QPushButton::clicked, this,
            [this] { CommandClick(meter2::cmd::CalibrateDry, editCorr_); });
    for (QPushButton* button : {saveClbBtn_, emptyBtn_, calibrBtn_})
        button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(emptyBtn_);
    layout->addWidget(calibrBtn_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Texts().AddTitle(this, kCaption);
}

void TSetClbForm2::BlockRead(uint16_t start, std::span<const uint16_t> image) {
    if (start == reg::SetupBlock.first)
        UpdateFrequency(meter2::PairValue(image[reg::CalibrationFreq], image[reg::CalibrationFreq + 1]));
    else if (start == reg::MeasurementBlock.first)
        UpdateCorrection(image[reg::CalibrationCorrection]);
}

void TSetClbForm2::UpdateFrequency(uint32_t kiloHertz) {
    frequency_ = kiloHertz;
    if (flags_.Shows())
        ShowFrequency();
}

// Before the first push there is nothing to show. setText does not raise textEdited, so showing
// the frequency never counts as an edit.
void TSetClbForm2::ShowFrequency() {
    if (!frequency_)
        return;
    newClb_->setText(Q(meter2::KHzText(*frequency_)));
    MarkChanged(newClb_, false);
}

void TSetClbForm2::UpdateCorrection(uint16_t code) {
    editCorr_->setText(Q(meter2::CorrectionText(code)));
}

void TSetClbForm2::showEvent(QShowEvent* event) {
    TManagerDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore; only a show made by
    // the program forgets the edit and the pending save.
    if (event->spontaneous())
        return;
    flags_.Opened();
    MarkChanged(newClb_, false);
    MarkChanged(editCorr_, false);
    ShowFrequency();
}

// Every keystroke sets Editing. The field is marked only while the typed text's code differs from
// the last pushed frequency, so typing the same value back clears the mark.
void TSetClbForm2::FrequencyEdited() {
    flags_.Edited();
    const std::string text = NormalizedText(newClb_);
    const bool same =
        TypedEquals([](const std::string& typed) { return meter2::KHzCode(typed); }, text, frequency_);
    MarkChanged(newClb_, !same);
}

void TSetClbForm2::SaveClick() {
    RunSave([this] {
        // Converted before the queue is cleared, so a refused text leaves the queue as it was.
        const uint32_t kiloHertz = meter2::KHzCode(NormalizedText(newClb_));
        Comm().ClearQueue();
        const unsigned save = flags_.Saved();
        Comm().WriteCalibrationFrequency(
            kiloHertz, [this, save](int, int) { Acknowledged(save); }, FailureNotice());
        // The setup read queued after the write brings the meter's frequency back through
        // BlockRead.
        Comm().ReadSetup();
    });
}

void TSetClbForm2::CommandClick(uint16_t command, QLineEdit* field) {
    // The marked field is the one the command will change: newClb_ for the empty calibration,
    // editCorr_ for the dry one.
    MarkChanged(field, true);
    Comm().ClearQueue();
    // Until the meter has taken the command, the values it pushes are from before it.
    const unsigned save = flags_.Saved();
    // A calibration the meter gave up keeps the field marked; the box says why.
    Comm().SendCommand(
        command, 0, 0, [this, save](int, int) { Acknowledged(save); }, FailureNotice());
}

// Any acknowledgement unmarks the correction; the frequency is unmarked only when neither an edit
// nor a pending save is left.
void TSetClbForm2::Acknowledged(unsigned save) {
    MarkChanged(editCorr_, false);
    // A value typed since the save keeps its colour.
    if (flags_.Acknowledged(save))
        MarkChanged(newClb_, false);
}

}  // namespace zid::denvola
