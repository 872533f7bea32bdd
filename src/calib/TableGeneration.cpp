/*
 * Turns a fitted moisture model into calibration-table coefficients and stores them in a
 * calibration. GenerateTables uses half-division to solve, for each reference temperature and
 * moisture point, for the k at which the model gives that moisture. AcceptTables then encodes
 * those k and moistures as table codes and chooses one scale for all four tables from the largest
 * k. It writes every point before recomputing temperature dependence and the checksum.
 */
#include "calib/TableGeneration.h"

#include "tables1/TableNumbers.h"

namespace zid::calib {
namespace {

using tables1::TCalibrationTable;

constexpr long double kRootTolerance = 1e-5L;
constexpr double kLargestFineK = 13;
// With the factors the header gives, 5000 and 100, this is 50: a fine code divided by it becomes a
// coarse one.
constexpr int kFineToCoarse = TCalibrationTable::FineFactor / TCalibrationTable::CoarseFactor;

}  // namespace

TGeneratedK GenerateTables(const TModel& model, const std::array<long double, kReferenceCount>& celsius,
                           const std::array<std::optional<long double>, kTablePoints>& moisture,
                           long double kLow, long double kHigh) {
    TGeneratedK result{};
    TMethodHalfDivide search;
    search.Tolerance = kRootTolerance;
    for (size_t t = 0; t < kReferenceCount; ++t)
        for (size_t j = 0; j < kTablePoints; ++j) {
            if (!moisture[j])
                continue;
            const long double w = *moisture[j];
            // Rebound for each point before FindRoot. It reads t and w by reference, and they stay
            // fixed during that call. It is zero where the model's moisture equals w.
            search.Function = [&](long double k) { return model(celsius[t], k) - w; };
            result[t][j] = search.FindRoot(kLow, kHigh);
        }
    return result;
}

void AcceptTables(TCalibration& calibration, const std::array<int, kReferenceCount>& celsius,
                  const TGeneratedK& k,
                  const std::array<std::optional<long double>, kTablePoints>& moisture) {
    long double largest = 0;
    for (const auto& table : k)
        for (const auto& value : table)
            if (value)
                largest = std::max(largest, *value);
    // The test is strictly above 13, so a largest k of exactly 13 keeps the fine scale. A k of 14
    // gives X = 70000, which is stored as 70000 / 50 = 1400.
    const bool coarse = largest > kLargestFineK;
    // Every code is made before the first is stored, so a refused value changes nothing.
    std::array<TCalibrationTable, kReferenceCount> tables;
    for (size_t t = 0; t < kReferenceCount; ++t) {
        TCalibrationTable table = calibration.Table(static_cast<int>(t) + 1);
        // The scale the table had before this call. It decides whether a kept point's code must be
        // divided too.
        const bool keptFine = table.FineScale();
        table.Temperature = celsius[t] + TCalibration::CelsiusOffset;
        for (size_t j = 0; j < kTablePoints; ++j) {
            if (!k[t][j] || !moisture[j]) {
                if (coarse && keptFine)
                    table.Coefficient[j] /= kFineToCoarse;
                continue;
            }
            const std::string text = std::to_string(static_cast<double>(*k[t][j]));
            int32_t x =
                tables1::ScaledCode(static_cast<double>(*k[t][j]), TCalibrationTable::FineFactor, text);
            if (coarse)
                x /= kFineToCoarse;
            table.Coefficient[j] = x;
            table.Moisture[j] =
                tables1::ScaledCode(static_cast<double>(*moisture[j]), TCalibrationTable::MoistureFactor,
                                    std::to_string(static_cast<double>(*moisture[j])));
        }
        tables[t] = table;
    }
    for (size_t t = 0; t < kReferenceCount; ++t)
        for (int j = 1; j <= kTablePoints; ++j) {
            calibration.SetPoint(static_cast<int>(t) + 1, j,
                                 tables[t].Coefficient[static_cast<size_t>(j - 1)],
                                 tables[t].Moisture[static_cast<size_t>(j - 1)]);
            calibration.SetTableTemperature(static_cast<int>(t) + 1, tables[t].Temperature);
        }
    calibration.CheckTempDependence();
    calibration.CalcCheckSum();
}

}  // namespace zid::calib
