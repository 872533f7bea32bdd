#pragma once
#include <array>
#include <cstdint>

#include "denvola/ManagerDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zid::denvola {

/// The analog inputs: the two-point calibrations of the temperature converter (registers
/// 276..279) and of the two current inputs (280..283, 284..287), each a value and the raw code
/// that gives it, with the live readings beside them. Save writes the block of the visible page.
class TDazAnalogForm : public TManagerDialog {
public:
    enum TPage { TemperaturePage, Input1Page, Input2Page };

    explicit TDazAnalogForm(TQxManageMainForm& main);

    void BlockRead(uint16_t start, std::span<const uint16_t> image) override;

    /// Calibrations as the meter holds them; ignored while AllowChange is ticked. Temperatures are
    /// temperature codes, input values × 0.1.
    void UpdateTemperatureCalibration(uint16_t tempMin, uint16_t adcMin, uint16_t tempMax, uint16_t adcMax);
    /// `input` 1 or 2.
    void UpdateInputCalibration(int input, uint16_t minValue, uint16_t minCode, uint16_t maxValue,
                                uint16_t maxCode);
    /// Live readings, always shown: the converter's raw code and the temperature code; an input's
    /// raw code and its value × 0.1.
    void UpdateLiveTemperature(uint16_t adc, uint16_t temperature);
    void UpdateLiveInput(int input, uint16_t adc, uint16_t value);

private:
    /// The edits of one page: the calibration block in register order, then the live readings.
    struct TBlockFields {
        QLineEdit* minValue;
        QLineEdit* minCode;
        QLineEdit* maxValue;
        QLineEdit* maxCode;
        QLineEdit* liveCode;
        QLineEdit* liveValue;
        std::array<QLineEdit*, 4> Calibration() const { return {minValue, minCode, maxValue, maxCode}; }
    };

    QWidget* NewPage(TPage page, const std::array<const char*, 6>& names);
    void ShowCalibration(TPage page, const std::array<uint16_t, 4>& codes);
    void MarkBlock(TPage page, bool changed);
    void SaveClick();

    QTabWidget* pages_;
    QCheckBox* allowChange_;
    QPushButton* save_;
    std::array<TBlockFields, 3> fields_{};
};

}  // namespace zid::denvola
