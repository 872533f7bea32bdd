/*
 * Reads one calibration's four temperature tables straight from register words and turns k into
 * moisture. It interpolates linearly along k within a table, then along temperature between
 * neighbouring tables. Each table is 31 words: a kelvin header, then k code and moisture code
 * pairs, of which only the first rows_ are read. k codes are divided by a per-table scale chosen
 * from the firmware flag and the table's first k code. CoefficientAt inverts MoistureAt by
 * bisection.
 */
#include "meter-sim/CalibrationTables.h"

#include <algorithm>

namespace zid::metersim {

namespace {
constexpr double kFineScale = 5000.0;
constexpr double kCoarseScale = 100.0;
constexpr int kBisectionSteps = 60;
}  // namespace

// Clamping rows to 1..15 keeps offset 2 × rows at most 30, inside a table's 31 words.
TCalibrationTables::TCalibrationTables(const Words& words, int rows, bool oldFirmware)
    : words_(words), rows_(std::clamp(rows, 1, 15)), oldFirmware_(oldFirmware) {}

uint16_t TCalibrationTables::Word(int table, int offset) const {
    // at() throws std::out_of_range for an index past the 124 words.
    return words_.at(static_cast<size_t>((table - 1) * kWordsPerTable + offset));
}

double TCalibrationTables::Scale(int table) const {
    if (oldFirmware_)
        return kCoarseScale;
    // A first k code of 5125 selects 5000 (k 1.025); a code of 1400 selects 100 (k 14).
    return Word(table, 1) >= 5000 ? kFineScale : kCoarseScale;
}

double TCalibrationTables::TableTemperature(int table) const {
    return Word(table, 0);
}

double TCalibrationTables::RowCoefficient(int table, int row) const {
    // Row r keeps its k code at offset 2r - 1 and its moisture code at 2r.
    return Word(table, 2 * row - 1) / Scale(table);
}

double TCalibrationTables::RowMoisture(int table, int row) const {
    return Word(table, 2 * row) / 100.0;
}

double TCalibrationTables::MoistureInTable(int table, double k) const {
    // Rows are taken as rising in k; the first row whose k is not below the given k bounds the
    // interval. With rows k 1.0 → 0 % and 1.1 → 10 %, k 1.05 gives 0 + 10 × 0.05 / 0.1 = 5 %.
    for (int row = 1; row <= rows_; ++row) {
        const double rowK = RowCoefficient(table, row);
        if (k > rowK)
            continue;
        if (row == 1)
            return RowMoisture(table, 1);
        const double lowK = RowCoefficient(table, row - 1);
        const double lowW = RowMoisture(table, row - 1);
        // Rows of equal k (a table padded with its last point) would divide by zero.
        if (rowK <= lowK)
            return RowMoisture(table, row);
        return lowW + (RowMoisture(table, row) - lowW) * (k - lowK) / (rowK - lowK);
    }
    // A k above every used row gives the last row's moisture.
    return RowMoisture(table, rows_);
}

double TCalibrationTables::MoistureAt(double kelvin, double k) const {
    const double first = TableTemperature(1);
    const double last = TableTemperature(kTables);
    if (kelvin >= last)
        return MoistureInTable(kTables, k);
    if (kelvin <= first)
        return MoistureInTable(1, k);
    // kelvin lies strictly above the first table's temperature here, so upper is at least 2 and
    // upper - 1 names a real table.
    const int upper = TableInUse(kelvin);
    const double lowT = TableTemperature(upper - 1);
    const double highT = TableTemperature(upper);
    const double lowW = MoistureInTable(upper - 1, k);
    if (highT <= lowT)
        return MoistureInTable(upper, k);
    // With tables at 293 K giving 10 % and 308 K giving 13 %, 298 K gives 10 + 3 × 5 / 15 = 11 %.
    return lowW + (MoistureInTable(upper, k) - lowW) * (kelvin - lowT) / (highT - lowT);
}

double TCalibrationTables::CoefficientAt(double kelvin, double moisture) const {
    // The search interval spans the smallest first-row k and the largest last-row k over all four
    // tables.
    double low = RowCoefficient(1, 1);
    double high = RowCoefficient(1, rows_);
    for (int table = 2; table <= kTables; ++table) {
        low = std::min(low, RowCoefficient(table, 1));
        high = std::max(high, RowCoefficient(table, rows_));
    }
    if (MoistureAt(kelvin, low) >= moisture)
        return low;
    if (MoistureAt(kelvin, high) < moisture)
        return high;
    // Moisture rises with k in every table, so halving the interval converges on the answer.
    for (int step = 0; step < kBisectionSteps; ++step) {
        const double middle = (low + high) / 2;
        if (MoistureAt(kelvin, middle) < moisture) {
            low = middle;
        } else {
            high = middle;
        }
    }
    // After 60 halvings the interval is below double resolution. high always stays on the side
    // where moisture reaches the target, which gives the smallest such k.
    return high;
}

int TCalibrationTables::TableInUse(double kelvin) const {
    if (kelvin <= TableTemperature(1))
        return 1;
    for (int table = 2; table <= kTables; ++table) {
        if (TableTemperature(table) >= kelvin)
            return table;
    }
    return kTables;
}

}  // namespace zid::metersim
