// The calibration set against the meter's registers.
#include <stdexcept>
#include <string>

#include "meter1/RegisterMap.h"
#include "tables1/CalibrationSet.h"

namespace zid::tables1 {
namespace {

namespace reg = meter1::reg;

/// Firmware 8 and lower holds k × 100 in its tables.
constexpr uint16_t kLastHundredthsFirmware = 8;
/// Above firmware 33 the correction register counts in 1/100000.
constexpr uint16_t kLastCoarseCorrectionFirmware = 33;
// This factor scales coefficients up on load and down on store for hundredths firmware.
constexpr int kOldToFine = TCalibrationTable::FineFactor / TCalibrationTable::CoarseFactor;  // 50

// An image too short for every register the tables use throws before anything is read or written.
void RequireImage(std::span<const uint16_t> image) {
    if (image.size() < static_cast<size_t>(reg::kRegisterCount))
        throw std::out_of_range("a meter image holds 234 registers, this one " +
                                std::to_string(image.size()));
}

bool HundredthsFirmware(std::span<const uint16_t> meterImage) {
    return meterImage[reg::FirmwareVersion] <= kLastHundredthsFirmware;
}

// Each table starts with its temperature register, then coefficient and moisture alternate: row 1
// sits at TableStart + 1 and + 2, row 15 at + 29 and + 30.
int RowCoefficientRegister(int n, int row) {
    return reg::TableStart(n) + 2 * row - 1;
}
int RowMoistureRegister(int n, int row) {
    return reg::TableStart(n) + 2 * row;
}

}  // namespace

void TCalibrationSet::LoadTable(int n, std::span<const uint16_t> meterImage) {
    RequireImage(meterImage);
    TCalibrationTable& table = MutableTable(n);
    // Old firmware words are scaled up on load, so a word of 150 becomes 7500.
    const int factor = HundredthsFirmware(meterImage) ? kOldToFine : 1;
    table.Temperature = meterImage[reg::TableStart(n)];
    for (int row = 1; row <= TCalibrationTable::RowCount; ++row) {
        table.Coefficient[row - 1] = meterImage[RowCoefficientRegister(n, row)] * factor;
        table.Moisture[row - 1] = meterImage[RowMoistureRegister(n, row)];
    }
}

void TCalibrationSet::StoreTable(int n, std::span<const uint16_t> meterImage,
                                 std::span<uint16_t> targetImage) const {
    RequireImage(meterImage);
    RequireImage(targetImage);
    const TCalibrationTable& table = Table(n);
    // A coarse table already holds k × 100, the encoding old firmware wants; dividing it by 50
    // as well would hand the meter k / 50.
    const int divisor = HundredthsFirmware(meterImage) && table.FineScale() ? kOldToFine : 1;
    targetImage[reg::TableStart(n)] = static_cast<uint16_t>(table.Temperature);
    for (int row = 1; row <= TCalibrationTable::RowCount; ++row) {
        // Integer division truncates, so 7549 goes out as 150; the cast then keeps the low 16
        // bits.
        targetImage[RowCoefficientRegister(n, row)] =
            static_cast<uint16_t>(table.Coefficient[row - 1] / divisor);
        targetImage[RowMoistureRegister(n, row)] = static_cast<uint16_t>(table.Moisture[row - 1]);
    }
}

void TCalibrationSet::StoreTables(std::span<const uint16_t> meterImage,
                                  std::span<uint16_t> targetImage) const {
    // Every table goes into the same target image, and each call checks both images again.
    for (int n = 1; n <= TableCount; ++n)
        StoreTable(n, meterImage, targetImage);
}

double TCalibrationSet::CorrectionCoefficient(std::span<const uint16_t> meterImage) {
    RequireImage(meterImage);
    // The register is read as signed: 0xFFFF is −1, giving −0.00001 above firmware 33 and −0.0002
    // otherwise.
    const auto correction = static_cast<int16_t>(meterImage[reg::CorrectionCoefficient]);
    return meterImage[reg::FirmwareVersion] > kLastCoarseCorrectionFirmware ? correction / 100000.0
                                                                            : correction / 5000.0;
}

}  // namespace zid::tables1
