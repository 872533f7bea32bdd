#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace zid::tables1 {

/// One temperature table of a first-generation calibration: the sensor temperature and 15 rows of
/// k against moisture. Rows stay in the order they were entered or read; the interpolations
/// assume k rises from row 1 to row 15. Rows are numbered 1..15 in every function.
struct TCalibrationTable {
    static constexpr int RowCount = 15;
    /// k × 5000 fits the meter's 16-bit registers up to k = 13; above that a table is held × 100.
    static constexpr int FineFactor = 5000;
    static constexpr int CoarseFactor = 100;
    static constexpr int FineLimit = 65000;  ///< largest fine code the meter can hold (k = 13)
    static constexpr int MoistureFactor = 100;

    int32_t Temperature = 0;                      ///< kelvin
    std::array<int32_t, RowCount> Coefficient{};  ///< k × 5000 (fine scale) or k × 100 (coarse scale)
    std::array<int32_t, RowCount> Moisture{};     ///< percent × 100

    /// Fine scale when the coefficient of row 1 is above 4999; the meter and the files know no
    /// other marker of the scale.
    bool FineScale() const { return Coefficient[0] > 4999; }
    double ScaleFactor() const { return FineScale() ? FineFactor : CoarseFactor; }

    double RowK(int row) const;
    double RowMoisture(int row) const;  ///< percent

    /// k with 4 decimals in fine scale and 2 in coarse scale, moisture with 2 decimals, both with at
    /// most 5 significant digits and the locale's decimal separator: the grid's and the file's form.
    std::string KText(int row) const;
    std::string MoistureText(int row) const;

    /// W(k): row 1's moisture at and below row 1's k, row 15's beyond row 15, linear in between.
    double MoistureFromK(double k) const;
    /// K(W): linear on the first segment whose moistures enclose `moisture`, rising or falling;
    /// outside all segments the end row on that side; −1 when the ends decide nothing.
    double KFromMoisture(double moisture) const;

    /// Every coefficient divided by 50 (integer division): fine scale to coarse scale.
    void ConvertToCoarse();

    bool operator==(const TCalibrationTable&) const = default;
};

}  // namespace zid::tables1
