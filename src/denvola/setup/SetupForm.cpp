/*
 * Shows and edits the meter's hardware configuration on one tab and sends backup and restore
 * commands from a second tab. A setup block read comes in through BlockRead, which splits it into
 * mode flags, hardware values, forced temperature and default moisture; each Update method stores
 * its part in meter_ and puts it into the fields only while the dialog is not in change mode
 * (Changing). Spin boxes are compared with meter_ on every value change, and line edits are marked
 * once the user types in change mode. Save converts every field first, then queues one write per
 * register group, each acknowledgement clearing the marks of its own fields, and the flags write
 * ends the change.
 */
#include "denvola/setup/SetupForm.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

#include "common/MessageTables.h"
#include "common/NumberText.h"
#include "meter2/ModeFlags.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
namespace mode = meter2::mode;
using common::SuiteText;

// Entry numbers in the message table; the hardware caption is both the dialog's title and the
// hardware group's title.
constexpr int kHardwareCaption = 173;   // "Hardware configuration"
constexpr int kSynthesizer = 172;       // "Frequency synthesizer"
constexpr int kSignalProcessing = 176;  // "Signal processing"
constexpr int kModulation = 179;        // "Signal modulation"
constexpr int kNormalization = 180;     // "Constant of normalization"
constexpr int kFrequencyCode = 186;     // "Frequency code"
constexpr int kGain = 103;              // "Gain"
constexpr int kBackup = 237;            // "Backup settings"
constexpr int kRestore = 238;           // "Restore settings"
constexpr int kSaving = 239;            // "Saving"

// Upper ends of the hardware spin boxes, each of which starts at 0 (see NewSpin).
constexpr int kMaxAmplification = 1;
constexpr int kMaxPower = 255;
constexpr int kMaxModulationCode = 255;
// The normalization spin box moves by 10 per step but still takes any typed value up to 0xFFFF.
constexpr int kNormalizationStep = 10;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

/// An edit with its unit (if any) after it, indented under the radio item it belongs to.
QLayout* UnitRow(QLineEdit* edit, const QString& unit, QWidget* parent) {
    auto* row = new QHBoxLayout;
    // The left margin of 20 indents the edit under the radio items above it.
    row->setContentsMargins(20, 0, 0, 0);
    row->addWidget(edit);
    if (!unit.isEmpty())
        row->addWidget(new QLabel(unit, parent));
    row->addStretch();
    return row;
}

QBoxLayout* ListOf(const TChoiceGroup& group) {
    // Returns the group box's layout as a box list, so callers can append rows below the radio
    // items.
    return static_cast<QBoxLayout*>(group.box->layout());
}

}  // namespace

TSetupForm::TSetupForm(TQxManageMainForm& main) : TAllowChangeDialog(main, "SetupForm") {
    auto* pages = new QTabWidget(this);
    pages->setObjectName("Pages");
    QWidget* hardware = BuildHardwarePage();
    QWidget* backup = BuildBackupPage();
    // Tabs are added without text; the two Texts() callbacks below set tabs 0 and 1, so their
    // indexes must match this addTab order.
    pages->addTab(hardware, {});
    pages->addTab(backup, {});
    Texts().Add([pages](const QString& text) { pages->setTabText(0, text); }, common::MessageTable::T4,
                static_cast<int>(SuiteText::HardwarePage));
    Texts().Add([pages](const QString& text) { pages->setTabText(1, text); }, common::MessageTable::T4,
                static_cast<int>(SuiteText::BackupPage));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Texts().AddTitle(this, kHardwareCaption);
}

QWidget* TSetupForm::BuildHardwarePage() {
    auto* page = new QWidget(this);
    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildTemperatureColumn(page), 0, Qt::AlignTop);
    columns->addWidget(BuildHardwareColumn(page), 0, Qt::AlignTop);
    columns->addWidget(BuildModeColumn(page), 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns);
    layout->addLayout(BuildChangeRow(page));
    // The radio buttons, the inversion box and every value field go to AddEditor; only the value
    // fields go to AddMarkedField below.
    for (const TChoiceGroup* group :
         {&tempSrcGroup_, &tempInterpGroup_, &waveGroup_, &altGroup_, &precGroup_, &syntMode_}) {
        for (QAbstractButton* button : group->buttons->buttons())
            AddEditor(button);
    }
    for (QWidget* editor : std::initializer_list<QWidget*>{invBox_, editTemper_, editAmp_, editPwr_,
                                                           editNorm_, editDelay_, editMod_, editDefMoist_})
        AddEditor(editor);
    for (QWidget* field : std::initializer_list<QWidget*>{editTemper_, editAmp_, editPwr_, editNorm_,
                                                          editDelay_, editMod_, editDefMoist_})
        AddMarkedField(field);
    return page;
}

QWidget* TSetupForm::BuildTemperatureColumn(QWidget* page) {
    auto* column = new QWidget(page);
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    // The item's index is the field's value: ShowFlags passes the field to Choose and NewFlags
    // writes Choice back, so this order has to match the meter's codes.
    tempSrcGroup_ = TChoiceGroup(column, Texts(), "TempSrcGroup",
                                 {SuiteText::TemperatureAdcSource, SuiteText::CurrentInput1,
                                  SuiteText::CurrentInput2, SuiteText::Forced});
    Texts().Add(tempSrcGroup_.box, SuiteText::TemperatureSource);
    editTemper_ = NewEdit("EditTemper", tempSrcGroup_.box);
    // The forced temperature edit goes below the last item, Forced, with its unit after it.
    ListOf(tempSrcGroup_)->addLayout(UnitRow(editTemper_, "°C", tempSrcGroup_.box));
    list->addWidget(tempSrcGroup_.box);

    tempInterpGroup_ =
        TChoiceGroup(column, Texts(), "TempInterpGroup", {SuiteText::Vertical, SuiteText::Horizontal});
    Texts().Add(tempInterpGroup_.box, SuiteText::Interpolation);
    list->addWidget(tempInterpGroup_.box);

    waveGroup_ =
        TChoiceGroup(column, Texts(), "WaveGroup",
                     {SuiteText::WaveAttenuation, SuiteText::WaveTransmitted, SuiteText::WaveIncident});
    Texts().Add(waveGroup_.box, kSignalProcessing);
    invBox_ = new QCheckBox(waveGroup_.box);
    invBox_->setObjectName("InvBox");
    Texts().Add(invBox_, SuiteText::Inversion);
    ListOf(waveGroup_)->addWidget(invBox_);
    list->addWidget(waveGroup_.box);
    return column;
}

QWidget* TSetupForm::BuildHardwareColumn(QWidget* page) {
    auto* column = new QWidget(page);
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);

    auto* hardware = new QGroupBox(column);
    hardware->setObjectName("HardwareGroup");
    Texts().Add(hardware, kHardwareCaption);
    auto* form = new QFormLayout(hardware);
    editAmp_ = NewSpin("EditAmp", kMaxAmplification, 1, hardware);
    editPwr_ = NewSpin("EditPwr", kMaxPower, 1, hardware);
    // 0xFFFF is the whole range of the 16-bit register.
    editNorm_ = NewSpin("EditNorm", 0xFFFF, kNormalizationStep, hardware);
    editDelay_ = NewEdit("EditDelay", hardware);
    const std::pair<QWidget*, QLabel*> rows[] = {
        {editAmp_, new QLabel(hardware)},
        {editPwr_, new QLabel(hardware)},
        {editNorm_, new QLabel(hardware)},
        {editDelay_, new QLabel(hardware)},
    };
    Texts().Add(rows[0].second, kGain);
    Texts().Add(rows[1].second, SuiteText::OutputPower);
    Texts().Add(rows[2].second, kNormalization);
    Texts().Add(rows[3].second, SuiteText::DigitizeDelay);
    for (const auto& [field, label] : rows)
        form->addRow(label, field);
    list->addWidget(hardware);
    // Each spin box is compared with the meter_ field named by the member pointer.
    WatchSpin(editAmp_, &TMeter::amplification);
    WatchSpin(editPwr_, &TMeter::power);
    WatchSpin(editNorm_, &TMeter::normalization);

    auto* modulation = new QGroupBox(column);
    modulation->setObjectName("ModulationGroup");
    Texts().Add(modulation, kModulation);
    auto* modulationRow = new QHBoxLayout(modulation);
    auto* codeLabel = new QLabel(modulation);
    Texts().Add(codeLabel, kFrequencyCode);
    editMod_ = NewSpin("EditMod", kMaxModulationCode, 1, modulation);
    frLbl_ = new QLabel(modulation);
    frLbl_->setObjectName("FrLbl");
    // Wide enough for the longest state in any language, so the row never jumps.
    int widest = 0;
    for (int language = 0; language < common::LanguageCount; ++language) {
        // Only codes 0, 1 and the maximum are measured in each language; the extra 4 pixels leave
        // a small margin.
        for (uint16_t code : {0, 1, kMaxModulationCode})
            widest = std::max(
                widest, frLbl_->fontMetrics().horizontalAdvance(Q(meter2::ModulationText(code, language))));
    }
    frLbl_->setMinimumWidth(widest + 4);
    WatchSpin(editMod_, &TMeter::modulation);
    // The label shows the text for the code currently in the spin box, not the meter's code, while
    // the user edits.
    connect(editMod_, &QSpinBox::valueChanged, this, [this] { ShowModulationText(); });
    modulationRow->addWidget(codeLabel);
    modulationRow->addWidget(editMod_);
    modulationRow->addWidget(frLbl_, 1);
    list->addWidget(modulation);
    return column;
}

QWidget* TSetupForm::BuildModeColumn(QWidget* page) {
    auto* column = new QWidget(page);
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    altGroup_ =
        TChoiceGroup(column, Texts(), "AltGroup", {SuiteText::UseMethodZero, SuiteText::TakeMoisture});
    Texts().Add(altGroup_.box, SuiteText::NoResonance);
    editDefMoist_ = NewEdit("EditDefMoist", altGroup_.box);
    // The item says the unit already.
    ListOf(altGroup_)->addLayout(UnitRow(editDefMoist_, {}, altGroup_.box));
    list->addWidget(altGroup_.box);

    // The two resolutions are numbers, written as every number is, with the decimal separator.
    precGroup_ =
        TChoiceGroup(column, "PrecGroup",
                     {Q(common::FixedText(0.01, 1, 2) + " %"), Q(common::FixedText(0.001, 1, 3) + " %")});
    Texts().Add(precGroup_.box, SuiteText::MoistureResolution);
    list->addWidget(precGroup_.box);

    syntMode_ = TChoiceGroup(column, Texts(), "SyntMode", {SuiteText::Step100kHz, SuiteText::Step20kHz});
    Texts().Add(syntMode_.box, kSynthesizer);
    list->addWidget(syntMode_.box);
    return column;
}

QWidget* TSetupForm::BuildBackupPage() {
    auto* page = new QWidget(this);
    btnSaveReserv_ = new QPushButton(page);
    btnSaveReserv_->setObjectName("BtnSaveReserv");
    btnRestoreSetup_ = new QPushButton(page);
    btnRestoreSetup_->setObjectName("BtnRestoreSetup");
    auto* list = new QVBoxLayout(page);
    for (QPushButton* button : {btnSaveReserv_, btnRestoreSetup_}) {
        // With autoDefault off, a focused button does not become the default, so pressing Enter
        // does not send a backup or restore command.
        button->setAutoDefault(false);
        // One and a half times the normal height in integer pixels; for example a hint of 25 gives
        // 37.
        button->setMinimumHeight(button->sizeHint().height() * 3 / 2);
        list->addWidget(button);
    }
    list->addStretch();
    connect(btnSaveReserv_, &QPushButton::clicked, this, [this] { SaveReserve(); });
    connect(btnRestoreSetup_, &QPushButton::clicked, this, [this] { RestoreSetup(); });
    return page;
}

QSpinBox* TSetupForm::NewSpin(const char* name, int maximum, int step, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    spin->setSingleStep(step);
    spin->setAlignment(Qt::AlignRight);
    return spin;
}

QLineEdit* TSetupForm::NewEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    // The edit is at most as wide as ten zeros in its font.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("0000000000"));
    WatchEdit(edit);
    return edit;
}

void TSetupForm::WatchSpin(QSpinBox* spin, const uint16_t TMeter::*value) {
    // The mark compares the shown value with meter_ as it is when the signal fires, so a later
    // meter value does not update it until ShowHardware sets the marks again.
    connect(spin, &QSpinBox::valueChanged, this,
            [this, spin, value](int shown) { MarkChanged(spin, shown != meter_.*value); });
}

void TSetupForm::WatchEdit(QLineEdit* edit) {
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        // Text the Update and Show methods set outside change mode is not a user edit, so only
        // changes made while Changing are normalized and marked.
        if (!Changing())
            return;
        NormalizedText(edit);
        MarkChanged(edit, true);
    });
}

void TSetupForm::BlockRead(uint16_t start, std::span<const uint16_t> image) {
    // Only a read starting at the setup block carries these registers; other blocks are ignored.
    if (start != reg::SetupBlock.first)
        return;
    UpdateFlags(image[reg::ModeFlags]);
    UpdateHardware(image[reg::Amplification], image[reg::OutputPower], image[reg::DigitizeDelay],
                   image[reg::ModulationCode], image[reg::NormalizationConst]);
    UpdateTemperature(image[reg::ForcedTemperature]);
    UpdateDefaultMoisture(image[reg::DefaultMoisture]);
}

void TSetupForm::UpdateFlags(uint16_t flags) {
    // Kept even while changing: a save puts the dialog's bits into the meter's latest flags.
    meter_.flags = flags;
    // Called after the flags are stored, so HasSettings can hold once a first block has arrived.
    SettingsArrived();
    if (!Changing())
        ShowFlags();
}

void TSetupForm::UpdateHardware(uint16_t amplification, uint16_t power, uint16_t delay, uint16_t modulation,
                                uint16_t normalization) {
    meter_.amplification = amplification;
    meter_.power = power;
    meter_.delay = delay;
    meter_.modulation = modulation;
    meter_.normalization = normalization;
    if (!Changing())
        ShowHardware();
}

void TSetupForm::UpdateTemperature(uint16_t code) {
    meter_.temperature = code;
    // While changing, the edit keeps the user's text; the meter's code is only stored.
    if (!Changing())
        editTemper_->setText(Q(meter2::TemperatureText(code)));
}

void TSetupForm::UpdateDefaultMoisture(uint16_t code) {
    meter_.defaultMoisture = code;
    // Register 313 counts 0.01 % whatever the precision flag says.
    if (!Changing())
        editDefMoist_->setText(Q(meter2::MoistureText(code, 0)));
}

void TSetupForm::ShowMeterValues() {
    // Shows every stored value whatever Changing says.
    ShowFlags();
    ShowHardware();
    editTemper_->setText(Q(meter2::TemperatureText(meter_.temperature)));
    editDefMoist_->setText(Q(meter2::MoistureText(meter_.defaultMoisture, 0)));
}

void TSetupForm::ShowFlags() {
    const uint16_t flags = meter_.flags;
    // Each group is set from its own bit field of the mode flags; wave processing and inversion
    // are separate fields.
    tempSrcGroup_.Choose(mode::TemperatureSource.Get(flags));
    tempInterpGroup_.Choose(mode::TempInterpolation.Get(flags));
    waveGroup_.Choose(mode::WaveProcessing(flags));
    invBox_->setChecked(mode::Inversion.Get(flags) != 0);
    altGroup_.Choose(mode::NoResonanceAction.Get(flags));
    precGroup_.Choose(mode::Precision.Get(flags));
    syntMode_.Choose(mode::SynthesizerStep.Get(flags));
}

void TSetupForm::ShowHardware() {
    // A spin box cannot show more than its range; a value beyond it shows as the nearest end
    // and stays marked as differing from the meter.
    editAmp_->setValue(meter_.amplification);
    editPwr_->setValue(meter_.power);
    editNorm_->setValue(meter_.normalization);
    editMod_->setValue(meter_.modulation);
    editDelay_->setText(Q(meter2::DigitizeDelayText(meter_.delay)));
    for (auto [spin, value] :
         {std::pair{editAmp_, meter_.amplification}, std::pair{editPwr_, meter_.power},
          std::pair{editNorm_, meter_.normalization}, std::pair{editMod_, meter_.modulation}})
        MarkChanged(spin, spin->value() != value);
    ShowModulationText();
}

void TSetupForm::ShowModulationText() {
    frLbl_->setText(Q(meter2::ModulationText(static_cast<uint16_t>(editMod_->value()), Language())));
}

// Starts from the meter's latest flags, so bits the dialog does not edit keep the meter's values
// and only the dialog's fields are set over them.
uint16_t TSetupForm::NewFlags() const {
    uint16_t flags = meter_.flags;
    flags = mode::TempInterpolation.Set(flags, tempInterpGroup_.Choice());
    flags = mode::TemperatureSource.Set(flags, tempSrcGroup_.Choice());
    flags = mode::SetWaveProcessing(flags, waveGroup_.Choice());
    flags = mode::Inversion.Set(flags, invBox_->isChecked() ? 1 : 0);
    flags = mode::NoResonanceAction.Set(flags, altGroup_.Choice());
    flags = mode::Precision.Set(flags, precGroup_.Choice());
    flags = mode::SynthesizerStep.Set(flags, syntMode_.Choice());
    return flags;
}

bool TSetupForm::Save() {
    // Returns false with nothing sent outside change mode or before any setup block has arrived.
    if (!Changing() || !HasSettings())
        return false;
    return RunSave([this] {
        // Every field is converted before anything is queued: a refused field queues nothing.
        const uint16_t delay = meter2::DigitizeDelayCode(NormalizedText(editDelay_));
        const uint16_t temperature = meter2::TemperatureCode(NormalizedText(editTemper_));
        const uint16_t defaultMoisture = meter2::UnsignedMoistureCode(NormalizedText(editDefMoist_), 0);
        const auto amplification = static_cast<uint16_t>(editAmp_->value());
        const auto power = static_cast<uint16_t>(editPwr_->value());
        const auto normalization = static_cast<uint16_t>(editNorm_->value());
        const auto modulation = static_cast<uint16_t>(editMod_->value());
        const uint16_t flags = NewFlags();
        // A delay beyond the meter's longest is written as the longest; the field says so.
        editDelay_->setText(Q(meter2::DigitizeDelayText(delay)));

        meter2::TZidurivaComm2& comm = Comm();
        // Pending requests are dropped so these writes go out next.
        comm.ClearQueue();
        const meter2::TFailEvent failed = FailureNotice();
        // Delay, amplification, power and normalization go out as one hardware write, whose
        // acknowledgement clears all four marks together.
        comm.WriteHardware(
            delay, amplification, power, normalization,
            [this](int, int) {
                for (QWidget* field :
                     std::initializer_list<QWidget*>{editDelay_, editAmp_, editPwr_, editNorm_})
                    MarkChanged(field, false);
            },
            failed);
        comm.WriteRegister(
            reg::ModulationCode, modulation, [this](int, int) { MarkChanged(editMod_, false); }, failed);
        // Acknowledging the flags write ends change mode; the modulation, temperature and moisture
        // writes each clear only their own mark.
        comm.WriteRegister(
            reg::ModeFlags, flags, [this](int, int) { EndChange(); }, failed);
        comm.WriteRegister(
            reg::ForcedTemperature, temperature, [this](int, int) { MarkChanged(editTemper_, false); },
            failed);
        comm.WriteRegister(
            reg::DefaultMoisture, defaultMoisture, [this](int, int) { MarkChanged(editDefMoist_, false); },
            failed);
    });
}

void TSetupForm::SaveReserve() {
    // The pending flag is set before sending, so the button reads as saving until done runs.
    backupPending_ = true;
    ShowCommandButtons();
    Comm().ClearQueue();
    const auto done = [this] {
        backupPending_ = false;
        ShowCommandButtons();
    };
    Comm().SendCommand(
        meter2::cmd::BackupSettings, 0, 0, [done](int, int) { done(); }, FailureNotice(done));
}

void TSetupForm::RestoreSetup() {
    restorePending_ = true;
    ShowCommandButtons();
    Comm().ClearQueue();
    const auto done = [this] {
        restorePending_ = false;
        ShowCommandButtons();
    };
    Comm().SendCommand(
        meter2::cmd::RestoreDefaults, 0, 0, [done](int, int) { done(); }, FailureNotice(done));
}

void TSetupForm::ShowCommandButtons() {
    const auto show = [this](QPushButton* button, bool pending, int entry) {
        // A pending button shows the saving text with "..." in bold; otherwise its own entry in
        // normal weight.
        button->setText(pending ? common::T1(kSaving, Language()) + "..." : common::T1(entry, Language()));
        QFont font = button->font();
        font.setBold(pending);
        button->setFont(font);
    };
    show(btnSaveReserv_, backupPending_, kBackup);
    show(btnRestoreSetup_, restorePending_, kRestore);
}

void TSetupForm::Opened() {
    // A command the meter never acknowledged is forgotten, as are the marks of unconfirmed writes.
    backupPending_ = false;
    restorePending_ = false;
    // Redraws both buttons in their normal state after the pending flags are cleared.
    ShowCommandButtons();
}

void TSetupForm::LanguageChanged() {
    // Both the modulation label and the command buttons take their text from the current language,
    // so both are redrawn.
    ShowModulationText();
    ShowCommandButtons();
}

}  // namespace zid::denvola
