/*
 * Converts one table's 15 rows of integer codes into k and moisture values and into text, and
 * interpolates between them. Row accessors take rows 1..15 and throw std::out_of_range outside
 * that range. k is divided by the table's current scale factor and moisture by MoistureFactor.
 * MoistureFromK and KFromMoisture each walk the rows for the bracketing pair, interpolate linearly
 * and clamp to an end row beyond the table.
 */
#include "tables1/CalibrationTable.h"

#include <stdexcept>

#include "common/NumberText.h"

namespace zid::tables1 {
namespace {

constexpr int kTextPrecision = 5;

int RowIndex(int row) {
    if (row < 1 || row > TCalibrationTable::RowCount)
        throw std::out_of_range("calibration table row " + std::to_string(row) + " is outside 1..15");
    return row - 1;
}

}  // namespace

double TCalibrationTable::RowK(int row) const {
    return Coefficient[RowIndex(row)] / ScaleFactor();
}

double TCalibrationTable::RowMoisture(int row) const {
    return Moisture[RowIndex(row)] / static_cast<double>(MoistureFactor);
}

std::string TCalibrationTable::KText(int row) const {
    // Fine tables show 4 decimals, coarse tables 2.
    return common::FixedText(RowK(row), kTextPrecision, FineScale() ? 4 : 2);
}

std::string TCalibrationTable::MoistureText(int row) const {
    return common::FixedText(RowMoisture(row), kTextPrecision, 2);
}

double TCalibrationTable::MoistureFromK(double k) const {
    int row = 1;
    // The search stops at the first row whose k is at least k; a NaN k matches no row and gives
    // the last moisture.
    while (row <= RowCount && !(k <= RowK(row)))
        ++row;
    if (row == 1)
        return RowMoisture(1);
    if (row > RowCount)
        return RowMoisture(RowCount);
    // k(row − 1) < k ≤ k(row), so the two k differ and the division is safe.
    const double k0 = RowK(row - 1);
    const double w0 = RowMoisture(row - 1);
    // Rows (1.0, 10 %) and (2.0, 20 %) with k = 1.5 give 10 + 10 × 0.5 / 1.0 = 15 %.
    return w0 + (RowMoisture(row) - w0) * (k - k0) / (RowK(row) - k0);
}

double TCalibrationTable::KFromMoisture(double moisture) const {
    // The first segment that holds the moisture wins, whether moisture rises or falls along it.
    for (int row = 1; row < RowCount; ++row) {
        const double w0 = RowMoisture(row);
        const double w1 = RowMoisture(row + 1);
        // Both tests are strict on one side, so w0 and w1 differ when a segment is taken.
        if ((w0 <= moisture && moisture < w1) || (w1 < moisture && moisture <= w0))
            return RowK(row) + (moisture - w0) * (RowK(row + 1) - RowK(row)) / (w1 - w0);
    }
    const double first = RowMoisture(1);
    const double last = RowMoisture(RowCount);
    // Outside every segment, the end rows clamp according to the table's direction; with equal end
    // moistures nothing is decided and −1 is returned.
    if (first < last) {
        if (moisture < first)
            return RowK(1);
        if (moisture >= last)
            return RowK(RowCount);
    } else if (first > last) {
        if (moisture > first)
            return RowK(1);
        if (moisture <= last)
            return RowK(RowCount);
    }
    return -1;
}

void TCalibrationTable::ConvertToCoarse() {
    // Integer division by the fine-to-coarse ratio truncates, so 7549 becomes 150 and the last
    // digits are lost.
    for (int32_t& coefficient : Coefficient)
        coefficient /= FineFactor / CoarseFactor;
}

}  // namespace zid::tables1
