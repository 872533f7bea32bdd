/*
 * The hardware configuration window: five radio groups and two check boxes encode the hardware
 * flag register, four line edits hold the temperature sensor's two calibration points, a spin box
 * holds the modulation code with its text beside it, and three edits hold the normalisation
 * constant, the serial number and the correction. ShowConfiguration fills all of them from the
 * meter image unless "Change" is ticked. Ticking it unlocks every widget in editors_ and the save
 * button. SaveClick passes NewValues to SaveAndStartJob with kJob, starting at reg::TempAtAdcMin.
 * Showing the window always leaves change mode and reloads the meter's values.
 */
#include "korvel/HardwareForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "common/StationSettings.h"
#include "meter1/RegisterMap.h"

namespace zid::korvel {
namespace {

namespace reg = meter1::reg;

constexpr int kCaption = 173;            // "Hardware configuration"
constexpr int kSynthesizer = 172;        // "Frequency synthesizer"
constexpr int kMeasuringAdc = 174;       // "Measuring ADC"
constexpr int kTemperatureAdc = 175;     // "Temperature ADC"
constexpr int kSignalProcessing = 176;   // "Signal processing"
constexpr int kChange = 177;             // "Change"
constexpr int kSensorCalibration = 178;  // "Calibration of the temperature sensor"
constexpr int kModulation = 179;         // "Signal modulation"
constexpr int kNormalization = 180;      // "Constant of normalization"
constexpr int kSerialNumber = 181;       // "Serial number"
constexpr int kCorrection = 182;         // "Setting correction coefficient"
constexpr int kMinTemperature = 183;     // "Minimal temperature"
constexpr int kMaxTemperature = 184;     // "Maximal temperature"
constexpr int kAdc = 185;                // "ADC"
constexpr int kFrequencyCode = 186;      // "Frequency code"
constexpr int kExtraLow = 211;           // "Extremly low freq."
constexpr int kAttenuation = 137;
constexpr int kReflected = 136;
constexpr int kFalling = 135;
// The spin box range and the clamp in ShowConfiguration both use this bound, so a register value
// of 300 shows as 255.
constexpr int kMaxModulationCode = 255;

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

int Checked(const QButtonGroup* group) {
    // checkedId gives -1 when no button is checked; the max turns that into 0, the first item.
    return std::max(group->checkedId(), 0);
}

QGroupBox* BoxOf(const QButtonGroup* group) {
    // RadioGroup makes each group a QObject child of its box, so this recovers the box; for a
    // group with any other parent the cast yields null.
    return qobject_cast<QGroupBox*>(group->parent());
}

void Check(QButtonGroup* group, int id) {
    // An id with no button is ignored: asking a four-button group (ids 0..3) for id 4 leaves the
    // earlier check in place.
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

}  // namespace

THardwareForm::THardwareForm(meter1::TZidurivaComm& comm, const common::TNdxCfg& cfg,
                             platform::Dialogs& dialogs, QWidget* parent)
    : TMeterSettingsForm(comm, dialogs, "HardwareForm", parent) {
    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildChoices());
    columns->addWidget(BuildNumbers(), 0, Qt::AlignTop);

    changeBox_ = new QCheckBox(this);
    changeBox_->setObjectName("ChangeBox");
    Texts().Add(changeBox_, kChange);
    connect(changeBox_, &QCheckBox::toggled, this, [this](bool on) { ChangeToggled(on); });
    saveBtn1_ = SaveButton("SaveBtn1", [this] { SaveClick(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(changeBox_);
    bottom->addStretch();
    bottom->addWidget(saveBtn1_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Texts().AddTitle(this, kCaption);
    // This must follow the builders: it walks editors_ and reads sintGroup_, and it leaves every
    // editor and the save button disabled until "Change" is ticked.
    ChangeToggled(false);
    ApplyLanguage(cfg.Language);
}

QButtonGroup* THardwareForm::RadioGroup(const char* name, int caption, const std::vector<QString>& items,
                                        QLayout* column) {
    auto* box = new QGroupBox(this);
    box->setObjectName(name);
    // A negative caption leaves the box to be titled by the caller, as the interpolation box is
    // with a suite text.
    if (caption >= 0)
        Texts().Add(box, caption);
    auto* group = new QButtonGroup(box);
    auto* list = new QVBoxLayout(box);
    // Each button's id is its index in items, so the ids run 0..n-1 and are the numbers that
    // THardwareChoice carries; every radio button joins editors_.
    for (int id = 0; id < static_cast<int>(items.size()); ++id) {
        auto* button = new QRadioButton(items[static_cast<size_t>(id)], box);
        button->setObjectName(QString(name) + "Item" + QString::number(id));
        group->addButton(button, id);
        list->addWidget(button);
        editors_.push_back(button);
    }
    // Starting with item 0 checked gives each group a choice before any meter values arrive.
    group->button(0)->setChecked(true);
    column->addWidget(box);
    return group;
}

QWidget* THardwareForm::BuildChoices() {
    // Two columns: the converters on the left, the signal's treatment on the right.
    auto* panel = new QWidget(this);
    auto* columns = new QHBoxLayout(panel);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    auto* treatment = new QVBoxLayout;
    columns->addLayout(column);
    columns->addLayout(treatment);
    // Ids here are 0 for the ADF4351 and 1 for the AD9910; UpdateExtraLow and SaveClick test for
    // them.
    sintGroup_ = RadioGroup("SintGroup", kSynthesizer, {"ADF4351", "AD9910"}, column);
    // extrLowBox_ stays out of editors_: only UpdateExtraLow enables it, in change mode with the
    // AD9910 checked.
    extrLowBox_ = new QCheckBox(this);
    extrLowBox_->setObjectName("ExtrLowBox");
    Texts().Add(extrLowBox_, kExtraLow);
    // The extremely low range exists only with the AD9910.
    BoxOf(sintGroup_)->layout()->addWidget(extrLowBox_);
    // idToggled fires for the button going off and for the one going on, so the extremely low box
    // follows every switch of synthesizer.
    connect(sintGroup_, &QButtonGroup::idToggled, this, [this] { UpdateExtraLow(); });
    adc1Group_ = RadioGroup("ADC1Group", kMeasuringAdc, {"AD7887", "ADS8328"}, column);
    adc2Group_ =
        RadioGroup("ADC2Group", kTemperatureAdc, {"AD7887", "ADS8328", "AD7705", "MAX31856"}, column);
    column->addStretch();
    // The three buttons start with no text; the loop below registers their captions by id 0, 1 and
    // 2.
    prGroup_ = RadioGroup("PrGroup", kSignalProcessing, {{}, {}, {}}, treatment);
    for (auto [id, entry] : {std::pair{0, kAttenuation}, std::pair{1, kReflected}, std::pair{2, kFalling}})
        Texts().Add(prGroup_->button(id), entry);
    interpGroup_ = RadioGroup("InterpGroup", -1, {{}, {}}, treatment);
    Texts().Add(interpGroup_->button(0), common::SuiteText::Vertical);
    Texts().Add(interpGroup_->button(1), common::SuiteText::Horizontal);
    Texts().Add(BoxOf(interpGroup_), common::SuiteText::Interpolation);
    revertBox_ = new QCheckBox(this);
    Texts().Add(revertBox_, common::SuiteText::Reversal);
    revertBox_->setObjectName("RevertBox");
    BoxOf(interpGroup_)->layout()->addWidget(revertBox_);
    editors_.push_back(revertBox_);
    treatment->addStretch();
    return panel;
}

QWidget* THardwareForm::BuildNumbers() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* sensor = new QGroupBox(this);
    Texts().Add(sensor, kSensorCalibration);
    auto* grid = new QGridLayout(sensor);
    tempMin_ = NewField("TempMin");
    adcMin_ = NewField("ADCMin");
    tempMax_ = NewField("TempMax");
    adcMax_ = NewField("ADCMax");
    int row = 0;
    // Each tuple is one calibration point laid out as a grid row (caption, temperature, ADC
    // caption, ADC reading): the minimum in row 0, the maximum in row 1.
    for (auto [entry, temperature, adc] :
         {std::tuple{kMinTemperature, tempMin_, adcMin_}, std::tuple{kMaxTemperature, tempMax_, adcMax_}}) {
        auto* temperatureLabel = new QLabel(sensor);
        Texts().Add(temperatureLabel, entry, ", K");
        auto* adcLabel = new QLabel(sensor);
        Texts().Add(adcLabel, kAdc);
        grid->addWidget(temperatureLabel, row, 0);
        grid->addWidget(temperature, row, 1);
        grid->addWidget(adcLabel, row, 2);
        grid->addWidget(adc, row, 3);
        ++row;
    }
    column->addWidget(sensor);

    auto* modulation = new QGroupBox(this);
    Texts().Add(modulation, kModulation);
    auto* modulationRow = new QHBoxLayout(modulation);
    auto* codeLabel = new QLabel(modulation);
    Texts().Add(codeLabel, kFrequencyCode);
    freqEdit1_ = new QSpinBox(modulation);
    freqEdit1_->setObjectName("FreqEdit1");
    freqEdit1_->setRange(0, kMaxModulationCode);
    frLbl_ = new QLabel(modulation);
    frLbl_->setObjectName("FrLbl");
    frLbl_->setMinimumWidth(120);
    // The text beside the code follows both the user stepping the spin box and ShowConfiguration
    // setting a new value.
    connect(freqEdit1_, &QSpinBox::valueChanged, this, [this] { UpdateModulationText(); });
    modulationRow->addWidget(codeLabel);
    modulationRow->addWidget(freqEdit1_);
    modulationRow->addWidget(frLbl_, 1);
    column->addWidget(modulation);

    normEdit_ = NewField("NormEdit");
    serEdit_ = NewField("SerEdit");
    corrEdit_ = NewField("CorrEdit");
    for (auto [entry, edit] : {std::pair{kNormalization, normEdit_}, std::pair{kSerialNumber, serEdit_},
                               std::pair{kCorrection, corrEdit_}}) {
        auto* group = new QGroupBox(this);
        Texts().Add(group, entry);
        (new QHBoxLayout(group))->addWidget(edit);
        column->addWidget(group);
    }
    // Together with the radio buttons and revertBox_, these fields complete what change mode
    // unlocks; changeBox_ and extrLowBox_ stay out.
    editors_.insert(editors_.end(),
                    {tempMin_, adcMin_, tempMax_, adcMax_, freqEdit1_, normEdit_, serEdit_, corrEdit_});
    return panel;
}

bool THardwareForm::Changing() const {
    return changeBox_->isChecked();
}

void THardwareForm::ShowConfiguration() {
    // While the user edits, incoming blocks must not overwrite what they are typing.
    if (Changing())
        return;
    // Every field is read from this one snapshot; the correction is read as int16_t, so a register
    // holding 65535 shows as -1.
    const meter1::RegisterSpan image = MeterImage();
    const auto number = [&image](int index) { return QString::number(meter1::RegisterAt(image, index)); };
    tempMin_->setText(number(reg::TempAtAdcMin));
    adcMin_->setText(number(reg::TempAdcMin));
    tempMax_->setText(number(reg::TempAtAdcMax));
    adcMax_->setText(number(reg::TempAdcMax));
    // HardwareChoiceOf splits the flag register into group ids; ShowChoice checks them, and Check
    // skips any id that has no button.
    ShowChoice(HardwareChoiceOf(meter1::RegisterAt(image, reg::HardwareFlags)));
    // Without the clamp, setValue would force the spin box value into range anyway; the clamp
    // makes 255 the value shown for any larger code.
    freqEdit1_->setValue(std::min<int>(meter1::RegisterAt(image, reg::ModulationCode), kMaxModulationCode));
    normEdit_->setText(number(reg::NormalizationConst));
    serEdit_->setText(number(reg::SerialNumber));
    // The correction in use is signed.
    corrEdit_->setText(
        QString::number(static_cast<int16_t>(meter1::RegisterAt(image, reg::CorrectionCoefficient))));
}

void THardwareForm::ShowChoice(const THardwareChoice& choice) {
    Check(sintGroup_, choice.Synthesizer);
    extrLowBox_->setChecked(choice.ExtraLow);
    Check(adc1Group_, choice.MeasuringAdc);
    Check(adc2Group_, choice.TemperatureAdc);
    Check(prGroup_, choice.Signal);
    Check(interpGroup_, choice.Interpolation);
    revertBox_->setChecked(choice.Inverted);
}

THardwareChoice THardwareForm::Choice() const {
    THardwareChoice choice;
    choice.Synthesizer = Checked(sintGroup_);
    choice.ExtraLow = extrLowBox_->isChecked();
    choice.MeasuringAdc = Checked(adc1Group_);
    choice.TemperatureAdc = Checked(adc2Group_);
    choice.Signal = Checked(prGroup_);
    choice.Interpolation = Checked(interpGroup_);
    choice.Inverted = revertBox_->isChecked();
    return choice;
}

void THardwareForm::showEvent(QShowEvent* event) {
    TMeterSettingsForm::showEvent(event);
    // Clearing the box first is what lets ShowConfiguration below load the meter's values rather
    // than return early; if the box was already clear, no toggled signal fires and the editors
    // stay as they were.
    changeBox_->setChecked(false);
    ShowConfiguration();
}

void THardwareForm::ChangeToggled(bool changing) {
    // The meter's values come in every cycle; while they may, typing into the fields would be
    // overwritten, so the fields open only in change mode.
    for (QWidget* editor : editors_)
        editor->setEnabled(changing);
    saveBtn1_->setEnabled(changing);
    // The extremely low box is not in editors_, so it has to follow change mode here.
    UpdateExtraLow();
}

void THardwareForm::UpdateExtraLow() {
    // For example, changing with the AD9910 (id 1) checked enables the box; the ADF4351, or
    // leaving change mode, disables it.
    extrLowBox_->setEnabled(Changing() && Checked(sintGroup_) == 1);
}

void THardwareForm::LanguageChanged() {
    // The modulation text depends on the language but is not registered with Texts(), so it is
    // rebuilt here.
    UpdateModulationText();
}

void THardwareForm::UpdateModulationText() {
    frLbl_->setText(FromStd(ModulationText(freqEdit1_->value(), Language())));
}

void THardwareForm::SaveClick() {
    // The ADF4351 has no extremely low range: the box goes off with it.
    if (Checked(sintGroup_) == 0)
        extrLowBox_->setChecked(false);
    // The lambda leaves the fields to be read by SaveAndStartJob, and it runs after the box may
    // have been cleared above.
    SaveAndStartJob(kJob, reg::TempAtAdcMin, [this] { return NewValues(); });
}

// Nine values in this order: the four calibration fields, the flags, the modulation code, the
// normalisation constant, the serial number and the correction; the order is taken as the register
// order from reg::TempAtAdcMin.
std::vector<uint16_t> THardwareForm::NewValues() {
    std::vector<uint16_t> values;
    for (QLineEdit* edit : {tempMin_, adcMin_, tempMax_, adcMax_})
        values.push_back(UnsignedRegister(TypedText(edit)));
    values.push_back(HardwareFlagsOf(Choice()));
    // The spin box keeps the value in 0..255, so it goes into the register as it stands.
    values.push_back(static_cast<uint16_t>(freqEdit1_->value()));
    values.push_back(UnsignedRegister(TypedText(normEdit_)));
    values.push_back(UnsignedRegister(TypedText(serEdit_)));
    // Only the correction goes through SignedRegister, matching the int16_t reading in
    // ShowConfiguration.
    values.push_back(SignedRegister(TypedText(corrEdit_)));
    return values;
}

}  // namespace zid::korvel
