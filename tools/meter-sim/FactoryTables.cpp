/*
 * Builds factory calibration tables from a product model. For each of four table temperatures and
 * 15 moisture steps, k is a quadratic in moisture. Its slope grows linearly with temperature
 * around 293 K, and the result is rounded to the firmware's k scale.
 */
#include "meter-sim/FactoryTables.h"

#include <cmath>

namespace zid::metersim {

namespace {

// Table temperatures in kelvin: 5, 20, 35 and 50 °C.
constexpr int kTableKelvin[TCalibrationTables::kTables] = {273 + 5, 273 + 20, 273 + 35, 273 + 50};

/// A product's dielectric behaviour: k rises with moisture, and water makes it rise faster in
/// warmer material.
struct TProduct {
    double dryK;
    double slopePerPercent;  ///< at 20 °C
    double slopeChangePerKelvin;
    double curvature;     ///< per percent squared
    double moistureStep;  ///< percent between rows
};

constexpr TProduct kProducts[kFactoryCalibrations] = {
    {1.0250, 0.0028, 0.004, 0.00003, 2.5},
    {1.0180, 0.0034, 0.003, 0.00002, 2.0},
};

double ProductK(const TProduct& product, double kelvin, double moisture) {
    // For product 1 at 293 K and 10 %: slope 0.0028, k = 1.025 + 0.028 + 0.003 = 1.056, code 5280
    // at scale 5000.
    const double slope = product.slopePerPercent * (1 + product.slopeChangePerKelvin * (kelvin - 293));
    return product.dryK + slope * moisture + product.curvature * moisture * moisture;
}

}  // namespace

TCalibrationTables::Words FactoryTableWords(int number, bool oldFirmware) {
    // Any number other than 2 gives product 1.
    const TProduct& product = kProducts[number == 2 ? 1 : 0];
    const double scale = oldFirmware ? 100.0 : 5000.0;
    TCalibrationTables::Words words{};
    for (int table = 0; table < TCalibrationTables::kTables; ++table) {
        const int base = table * TCalibrationTables::kWordsPerTable;
        const int kelvin = kTableKelvin[table];
        words[base] = static_cast<uint16_t>(kelvin);
        // All 15 rows are filled, whatever row count the meter later uses.
        for (int row = 1; row <= 15; ++row) {
            const double moisture = product.moistureStep * (row - 1);
            words[base + 2 * row - 1] =
                static_cast<uint16_t>(std::lround(ProductK(product, kelvin, moisture) * scale));
            // Moisture codes are percent × 100; product 1's 2.5 % step gives 0, 250, … 3500 in row
            // 15.
            words[base + 2 * row] = static_cast<uint16_t>(std::lround(moisture * 100));
        }
    }
    return words;
}

}  // namespace zid::metersim
