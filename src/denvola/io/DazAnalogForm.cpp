/*
 * Shows three tab pages, for the temperature converter and current inputs 1 and 2. Each page has a
 * two-point calibration (a value and its raw code at the minimum and at the maximum) above the
 * live value and raw code. BlockRead sends the measurement block to the live readings, which are
 * always shown. It sends the setup block to the calibrations, which are skipped while AllowChange
 * is ticked. Pages are added in TPage order, so a tab index, a TPage and an index into fields_ or
 * kPageNames are the same number. Save converts the visible page's four calibration edits and
 * queues one write for that page's block.
 */
#include "denvola/io/DazAnalogForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/NumberText.h"
#include "denvola/io/IoFields.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"
#include "meter2/ZidurivaComm2.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using common::SuiteText;

// Text ids handed to Texts() where no SuiteText value is used; the comment on each line gives its
// wording.
constexpr int kActualValues = 44;   // "Actual values"
constexpr int kMinimum = 61;        // "Minimum"
constexpr int kMaximum = 62;        // "Maximum"
constexpr int kTemperature = 92;    // "Temperature"
constexpr int kAdc = 185;           // "ADC"
constexpr int kAnalogInputs = 233;  // "Analog inputs"

// Tab titles indexed by TPage, so their order must follow the enum.
constexpr std::array<SuiteText, 3> kPageNames = {SuiteText::TemperatureSensorPage, SuiteText::CurrentInput1,
                                                 SuiteText::CurrentInput2};

/// An input's value × 0.1 with its one decimal. Four significant digits (as for densities) would
/// show 1234.5 as 1235.0, and saving the page again would change the meter's calibration.
std::string InputValueText(uint16_t code) {
    // For example, code 12345 gives 1234.5, and code 7 gives 0.7.
    return common::FixedText(code / 10.0, 6, 1);
}

/// The temperature page holds temperatures, the input pages values × 0.1.
std::string ValueText(TDazAnalogForm::TPage page, uint16_t code) {
    // The same page rule is used when showing calibrations; live readings pick their converter
    // directly in the Update methods.
    return page == TDazAnalogForm::TemperaturePage ? meter2::TemperatureText(code) : InputValueText(code);
}

// Inverse of ValueText for saving: the temperature page parses through TemperatureCode and the
// input pages through DensityCode.
uint16_t ValueCode(TDazAnalogForm::TPage page, const std::string& text) {
    return page == TDazAnalogForm::TemperaturePage ? meter2::TemperatureCode(text)
                                                   : meter2::DensityCode(text);
}

}  // namespace

// Each names array follows TBlockFields order: minimum value, minimum code, maximum value, maximum
// code, live code, live value.
TDazAnalogForm::TDazAnalogForm(TQxManageMainForm& main) : TManagerDialog(main, "DazAnalogForm") {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl");
    ShowWholeTabs(pages_);
    NewPage(TemperaturePage, {"TempMin", "ADCMin", "TempMax", "ADCMax", "CurrTempADCEdit", "TemperEdit"});
    NewPage(Input1Page,
            {"MinVal1Edit", "MinADC1Edit", "MaxVal1Edit", "MaxADC1Edit", "CurADC1Edit", "Value1Edit"});
    NewPage(Input2Page,
            {"MinVal2Edit", "MinADC2Edit", "MaxVal2Edit", "MaxADC2Edit", "CurADC2Edit", "Value2Edit"});

    const TSaveRow row = NewSaveRow("ABtnSave", Texts(), this);
    allowChange_ = row.allowChange;
    save_ = row.save;
    connect(save_, &QPushButton::clicked, this, [this] { SaveClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(row.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Texts().AddTitle(this, kAnalogInputs);
}

// The six edits are assigned in member order, so names[4] becomes the live code and names[5] the
// live value. Only the four calibration edits react to typing; the live readouts are built by
// NewReadout.
QWidget* TDazAnalogForm::NewPage(TPage page, const std::array<const char*, 6>& names) {
    auto* widget = new QWidget(pages_);
    TBlockFields& fields = fields_[static_cast<size_t>(page)];
    fields = {NewValueEdit(names[0], widget), NewValueEdit(names[1], widget), NewValueEdit(names[2], widget),
              NewValueEdit(names[3], widget), NewReadout(names[4], widget),   NewReadout(names[5], widget)};
    for (QLineEdit* edit : fields.Calibration()) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            if (allowChange_->isChecked())
                MarkChanged(edit, true);
        });
    }

    auto* valueHeader = new QLabel(widget);
    // Only the temperature header gets an object name, and its text has the unit ",°C" appended.
    if (page == TemperaturePage) {
        valueHeader->setObjectName("LabelTemper");
        Texts().Add(valueHeader, kTemperature, ",°C");
    } else {
        Texts().Add(valueHeader, SuiteText::InputValue);
    }
    auto* codeHeader = new QLabel(widget);
    Texts().Add(codeHeader, kAdc);
    auto* minLabel = new QLabel(widget);
    Texts().Add(minLabel, kMinimum);
    auto* maxLabel = new QLabel(widget);
    Texts().Add(maxLabel, kMaximum);
    auto* liveLabel = new QLabel(widget);
    Texts().Add(liveLabel, kActualValues);

    // Rows: 0 holds the column headers, 1 the minimum, 2 the maximum and 3 the live readings.
    // Columns: 0 the label, 1 the value, 2 the raw code. The stretch on row 4 keeps the rows at
    // the top of the page.
    auto* grid = new QGridLayout(widget);
    grid->addWidget(valueHeader, 0, 1);
    grid->addWidget(codeHeader, 0, 2);
    grid->addWidget(minLabel, 1, 0);
    grid->addWidget(fields.minValue, 1, 1);
    grid->addWidget(fields.minCode, 1, 2);
    grid->addWidget(maxLabel, 2, 0);
    grid->addWidget(fields.maxValue, 2, 1);
    grid->addWidget(fields.maxCode, 2, 2);
    grid->addWidget(liveLabel, 3, 0);
    grid->addWidget(fields.liveValue, 3, 1);
    grid->addWidget(fields.liveCode, 3, 2);
    grid->setRowMinimumHeight(3, 32);
    grid->setRowStretch(4, 1);

    // The tab index is captured so that the text callback retitles this page's own tab.
    const int index = pages_->addTab(widget, QString());
    Texts().Add([this, index](const QString& text) { pages_->setTabText(index, text); },
                common::MessageTable::T4, static_cast<int>(kPageNames[static_cast<size_t>(page)]));
    return widget;
}

// The image is indexed by the reg:: constants directly, so they are offsets from the block's first
// register. Any other block is ignored.
void TDazAnalogForm::BlockRead(uint16_t start, std::span<const uint16_t> image) {
    if (start == reg::MeasurementBlock.first) {
        UpdateLiveTemperature(image[reg::TemperatureAdc], image[reg::Temperature]);
        UpdateLiveInput(1, image[reg::Input1Adc], image[reg::Input1Value]);
        UpdateLiveInput(2, image[reg::Input2Adc], image[reg::Input2Value]);
    } else if (start == reg::SetupBlock.first) {
        UpdateTemperatureCalibration(image[reg::TempAtAdcMin], image[reg::TempAdcMin],
                                     image[reg::TempAtAdcMax], image[reg::TempAdcMax]);
        UpdateInputCalibration(1, image[reg::In1MinValue], image[reg::In1MinAdc], image[reg::In1MaxValue],
                               image[reg::In1MaxAdc]);
        UpdateInputCalibration(2, image[reg::In2MinValue], image[reg::In2MinAdc], image[reg::In2MaxValue],
                               image[reg::In2MaxAdc]);
    }
}

void TDazAnalogForm::UpdateTemperatureCalibration(uint16_t tempMin, uint16_t adcMin, uint16_t tempMax,
                                                  uint16_t adcMax) {
    ShowCalibration(TemperaturePage, {tempMin, adcMin, tempMax, adcMax});
}

void TDazAnalogForm::UpdateInputCalibration(int input, uint16_t minValue, uint16_t minCode, uint16_t maxValue,
                                            uint16_t maxCode) {
    ShowCalibration(input == 1 ? Input1Page : Input2Page, {minValue, minCode, maxValue, maxCode});
}

// The codes come in register order: minimum value, minimum code, maximum value, maximum code. Raw
// codes are shown as plain decimal integers, while values go through ValueText for the page.
void TDazAnalogForm::ShowCalibration(TPage page, const std::array<uint16_t, 4>& codes) {
    // What the user is typing stays until the guard is lifted.
    if (allowChange_->isChecked())
        return;
    const TBlockFields& fields = fields_[static_cast<size_t>(page)];
    ShowText(fields.minValue, ValueText(page, codes[0]));
    ShowText(fields.minCode, std::to_string(codes[1]));
    ShowText(fields.maxValue, ValueText(page, codes[2]));
    ShowText(fields.maxCode, std::to_string(codes[3]));
    MarkBlock(page, false);
}

// No AllowChange check here: live readings refresh even while the calibration is being edited.
void TDazAnalogForm::UpdateLiveTemperature(uint16_t adc, uint16_t temperature) {
    const TBlockFields& fields = fields_[TemperaturePage];
    ShowText(fields.liveCode, std::to_string(adc));
    ShowText(fields.liveValue, meter2::TemperatureText(temperature));
}

void TDazAnalogForm::UpdateLiveInput(int input, uint16_t adc, uint16_t value) {
    const TBlockFields& fields = fields_[input == 1 ? Input1Page : Input2Page];
    ShowText(fields.liveCode, std::to_string(adc));
    ShowText(fields.liveValue, InputValueText(value));
}

void TDazAnalogForm::MarkBlock(TPage page, bool changed) {
    for (QLineEdit* edit : fields_[static_cast<size_t>(page)].Calibration())
        MarkChanged(edit, changed);
}

// The tab index is cast straight to TPage, which holds because the pages were added in enum order.
void TDazAnalogForm::SaveClick() {
    const auto page = static_cast<TPage>(pages_->currentIndex());
    const TBlockFields& fields = fields_[static_cast<size_t>(page)];
    std::array<uint16_t, 4> codes{};
    // Every field converts before anything is queued: a refused save sends nothing.
    const bool converted = RunSave([&] {
        codes[0] = ValueCode(page, NormalizedText(fields.minValue));
        // Raw codes parse through IndexCode, and values through ValueCode for the page.
        codes[1] = meter2::IndexCode(NormalizedText(fields.minCode));
        codes[2] = ValueCode(page, NormalizedText(fields.maxValue));
        codes[3] = meter2::IndexCode(NormalizedText(fields.maxCode));
    });
    if (!converted)
        return;
    meter2::TZidurivaComm2& comm = Comm();
    // Clearing the queue first means this write is not waiting behind earlier queued requests.
    comm.ClearQueue();
    auto done = [this, page](int, int) { MarkBlock(page, false); };
    // Each page has its own write call, and all three take their arguments in the same register
    // order as codes.
    switch (page) {
        case TemperaturePage:
            comm.WriteTemperatureInput(codes[0], codes[1], codes[2], codes[3], done, FailureNotice());
            break;
        case Input1Page:
            comm.WriteCurrentInput1(codes[0], codes[1], codes[2], codes[3], done, FailureNotice());
            break;
        case Input2Page:
            comm.WriteCurrentInput2(codes[0], codes[1], codes[2], codes[3], done, FailureNotice());
            break;
    }
    // The guard is lifted as soon as the write is queued, so the next setup read refills the page.
    allowChange_->setChecked(false);
}

}  // namespace zid::denvola
