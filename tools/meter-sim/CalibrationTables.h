#pragma once
#include <array>
#include <cstdint>

namespace zid::metersim {

/// The four temperature tables of one calibration in the meter's register layout (registers
/// 31..154, table t at 31 × (t - 1) here): the header is the temperature in kelvin, then for each
/// row the k code and the moisture code (× 100). The meter converts k into moisture with them.
class TCalibrationTables {
public:
    static constexpr int kTables = 4;
    static constexpr int kWordsPerTable = 31;
    static constexpr int kWords = kTables * kWordsPerTable;
    using Words = std::array<uint16_t, kWords>;

    /// `rows`: points per table that the meter uses (register 4), 1..15. With old firmware
    /// (version 8 and lower) k codes are k × 100; later firmware uses k × 5000 unless a table's
    /// first k code is below 5000, which marks a table of k × 100 for k above 13.
    TCalibrationTables(const Words& words, int rows, bool oldFirmware);

    const Words& WordsOf() const { return words_; }
    int Rows() const { return rows_; }
    double TableTemperature(int table) const;  ///< kelvin, table 1..4
    double RowCoefficient(int table, int row) const;
    double RowMoisture(int table, int row) const;  ///< percent

    /// Moisture for k in one table, clamped to its first and last rows.
    double MoistureInTable(int table, double k) const;
    /// Moisture for k at a temperature in kelvin: between the tables linearly in temperature,
    /// below the first table's temperature the first table, at or above the last one the last.
    double MoistureAt(double kelvin, double k) const;
    /// The k for which MoistureAt gives `moisture` (the smallest such k when tables have flat
    /// stretches); a moisture beyond the tables gives the k of their end.
    double CoefficientAt(double kelvin, double moisture) const;
    /// Number 1..4 of the first table at or above the temperature (1 at or below the first table's).
    int TableInUse(double kelvin) const;

private:
    double Scale(int table) const;
    uint16_t Word(int table, int offset) const;

    Words words_;
    int rows_;
    bool oldFirmware_;
};

}  // namespace zid::metersim
