/*
 * Applies whole-calibration edits in two passes. Each public function first computes the new x and
 * y of every affected point into a list of changes, with Code rounding and range-checking each
 * value. Only after that does Commit write the list through SetPoint. A value that fails the check
 * throws before Commit runs, so the calibration stays as it was. Shift serves both row-shift
 * tools, and ConvertMoisture serves both density conversions.
 */
#include "brennic/core/CalibrationTools.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "brennic/core/BrennicTexts.h"
#include "platform/Errors.h"

namespace zid::brennic {
namespace {

using calib::TCalibration;

struct TChange {
    int table;
    int point;
    int32_t x;
    int32_t y;
};

// Rounds to the nearest integer and rejects anything outside 0..65535, including NaN and
// infinities. For example, 65535.4 rounds to 65535 and passes, while 65535.6 rounds to 65536 and
// throws an error naming the table and the point.
int32_t Code(double value, int table, int point, int language) {
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < 0 || rounded > 65535)
        throw platform::RangeError(BrennicText(TBrennicText::PointOutOfRange, language,
                                               {std::to_string(table), std::to_string(point)}));
    return static_cast<int32_t>(rounded);
}

/// Every change is computed and checked before the first is made.
void Commit(TCalibration& calibration, const std::vector<TChange>& changes) {
    for (const TChange& change : changes)
        calibration.SetPoint(change.table, change.point, change.x, change.y);
}

void Shift(TCalibration& calibration, const TTableChoice& tables, int first, int last, bool coefficient,
           double delta, int language) {
    // Clamps the row range to 1..PointMax. A range that is still empty after clamping, such as
    // first 10 and last 5, adds no changes.
    first = std::max(first, 1);
    last = std::min(last, TCalibration::PointMax);
    std::vector<TChange> changes;
    for (int i = 1; i <= TCalibration::TableCount; ++i) {
        if (!tables[static_cast<size_t>(i - 1)])
            continue;
        const double scale = calibration.Table(i).ScaleFactor();
        // The step is rounded once per table. For example, dk 0.01 on a table whose ScaleFactor is
        // 5000 adds 50 to each X, and dw 0.5 adds 50 to each Y.
        const double step = std::nearbyint(delta * (coefficient ? scale : 100.0));
        for (int j = first; j <= last; ++j) {
            int32_t x = calibration.X(i, j);
            int32_t y = calibration.Y(i, j);
            if (coefficient)
                x = Code(x + step, i, j, language);
            else
                y = Code(y + step, i, j, language);
            changes.push_back({i, j, x, y});
        }
    }
    Commit(calibration, changes);
}

void ConvertMoisture(TCalibration& calibration, double oil, double water, bool toVolume, int language) {
    // Written as !(x > 0) so that NaN densities are rejected too.
    if (!(oil > 0) || !(water > 0))
        throw platform::RangeError(BrennicText(TBrennicText::DensityNotPositive, language));
    std::vector<TChange> changes;
    for (int i = 1; i <= TCalibration::TableCount; ++i)
        for (int j = 1; j <= TCalibration::PointMax; ++j) {
            // Example: Y 1000 gives e 0.1. With oil 850 and water 1000, mass to volume gives 85 /
            // 985 ≈ 0.0863, which is stored as code 863.
            const double e = calibration.Y(i, j) / 10000.0;
            const double converted =
                toVolume ? e * oil / (e * oil + water * (1 - e)) : e * water / (e * water + oil * (1 - e));
            changes.push_back({i, j, calibration.X(i, j), Code(converted * 10000, i, j, language)});
        }
    Commit(calibration, changes);
}

}  // namespace

void ShiftCoefficients(TCalibration& calibration, const TTableChoice& tables, int first, int last, double dk,
                       int language) {
    Shift(calibration, tables, first, last, true, dk, language);
}

void ShiftMoisture(TCalibration& calibration, const TTableChoice& tables, int first, int last, double dw,
                   int language) {
    Shift(calibration, tables, first, last, false, dw, language);
}

void TransferCoefficients(TCalibration& calibration, TCalibration& transfer, int language) {
    if (!transfer.IsTransfer())
        throw std::invalid_argument(BrennicText(TBrennicText::NotATransferTable, language));
    std::vector<TChange> changes;
    for (int i = 1; i <= TCalibration::TableCount; ++i) {
        // Each table's scale comes from that table's own data through DetectScale, so tables may
        // end up at different scales.
        const double scale = calibration.DetectScale(i) ? 5000.0 : 100.0;
        for (int j = 1; j <= TCalibration::PointMax; ++j) {
            const double k2 = transfer.MoistureAt(1, 0, calibration.PointK(i, j));
            changes.push_back({i, j, Code(k2 * scale, i, j, language), calibration.Y(i, j)});
        }
    }
    Commit(calibration, changes);
}

void MassToVolume(TCalibration& calibration, double oilDensity, double waterDensity, int language) {
    ConvertMoisture(calibration, oilDensity, waterDensity, true, language);
}

void VolumeToMass(TCalibration& calibration, double oilDensity, double waterDensity, int language) {
    ConvertMoisture(calibration, oilDensity, waterDensity, false, language);
}

}  // namespace zid::brennic
