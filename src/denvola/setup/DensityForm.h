#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "denvola/setup/AllowChangeDialog.h"
#include "denvola/setup/ChoiceGroup.h"

class QLabel;
class QLineEdit;

namespace zid::denvola {

/// The density accounting ("Учет плотности"): where the oil density comes from, whether the
/// tables hold oil or mixture densities, volume or mass moisture, the forced oil density and the
/// water density; and, always shown, what the meter computes with them for the active pair of
/// tables. Save writes, after clearing the queue: the forced density (294), the water density
/// (312) and the dialog's bits of ModeFlags (290; every other bit as the meter last reported it).
class TDensityForm : public TAllowChangeDialog {
public:
    /// The meter's measured values of the density accounting (measurement block).
    struct TMeasured {
        uint16_t moisture = 0;  ///< moisture code
        uint16_t coefficientHigh = 0;
        uint16_t coefficientLow = 0;
        uint16_t oilDensity = 0;  ///< density code
        uint16_t mixDensity1 = 0;
        uint16_t mixDensity2 = 0;
        uint16_t moisture1 = 0;  ///< moisture code, first table of the pair
        uint16_t moisture2 = 0;
    };

    explicit TDensityForm(TQxManageMainForm& main);

    /// Takes the measurement block (0) and the table corrections block (350).
    void BlockRead(uint16_t start, std::span<const uint16_t> image) override;

    // The meter's settings; while AllowChange is ticked they are kept but not shown.
    void UpdateFlags(uint16_t flags);
    void UpdateWaterDensity(uint16_t code);
    void UpdateForcedDensity(uint16_t code);
    // Always shown.
    void UpdateMeasuredValues(const TMeasured& values, int precision);
    /// The calibration densities of the active table and of the next one; a table the meter
    /// cannot have (beyond 56) has none.
    void UpdateCalibrationDensities(int activeTable, std::optional<uint16_t> density1,
                                    std::optional<uint16_t> density2);

    bool Save() override;

protected:
    void ShowMeterValues() override;
    void LanguageChanged() override;

private:
    QWidget* BuildChoices(QWidget* parent);
    QWidget* BuildSettings(QWidget* parent);
    QWidget* BuildComputed(QWidget* parent);
    QLineEdit* NewEdit(const char* name, QWidget* parent);
    QLineEdit* NewReadout(const char* name, QWidget* parent);
    void ShowFlags();
    void ShowTableNumbers();
    uint16_t NewFlags() const;

    uint16_t flags_ = 0;
    uint16_t waterDensity_ = 0;
    uint16_t forcedDensity_ = 0;
    int activeTable_ = 0;
    bool correctionsRead_ = false;  ///< the calibration densities have been read once
    TChoiceGroup densSrcGroup_;
    TChoiceGroup densIntGroup_;
    TChoiceGroup calibrTypeGroup_;
    QLineEdit* densInput_ = nullptr;
    QLineEdit* waterDensEdit_ = nullptr;
    QLineEdit* curDensEdit_ = nullptr;
    QLineEdit* koefEdit_ = nullptr;
    QLineEdit* moistEdit_ = nullptr;
    QLineEdit* densEdit1_ = nullptr;
    QLineEdit* densEdit2_ = nullptr;
    QLineEdit* moistEdit1_ = nullptr;
    QLineEdit* moistEdit2_ = nullptr;
    QLineEdit* mixDensEdit1_ = nullptr;
    QLineEdit* mixDensEdit2_ = nullptr;
    QLabel* table1Label_ = nullptr;
    QLabel* table2Label_ = nullptr;
};

}  // namespace zid::denvola
