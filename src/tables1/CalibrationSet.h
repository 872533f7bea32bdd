#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "tables1/CalibrationTable.h"

namespace zid::tables1 {

/// The calibration set of a first-generation meter: four tables, one per sensor temperature, and
/// the checksum and temperature-dependence flag computed from them. Tables are numbered 1..4.
/// Loading or replacing a table leaves the checksum as it was until Recalculate (the editor
/// recomputes it once a whole set has arrived); applying typed texts and reading a file recompute.
class TCalibrationSet {
public:
    static constexpr int TableCount = 4;
    static constexpr int ImageSize = TableCount * (1 + 2 * TCalibrationTable::RowCount) * 2;  ///< 248 bytes
    static constexpr uint16_t EmptyCheckSum = 15100;  ///< checksum of an all-zero set; a new set's

    const TCalibrationTable& Table(int n) const;
    void SetTable(int n, const TCalibrationTable& table);
    /// Same tables; the checksum and flag follow from them once recalculated.
    bool operator==(const TCalibrationSet& other) const { return tables_ == other.tables_; }

    /// Table n from a 234-register meter image. Firmware 8 and lower (register 3 as a whole word)
    /// holds k × 100; those coefficients are multiplied by 50 so every table is held in fine scale.
    void LoadTable(int n, std::span<const uint16_t> meterImage);
    /// Table n into the target image for the table-writing job, in the encoding the meter's firmware
    /// (register 3 of `meterImage`) expects; every value contributes its low 16 bits.
    void StoreTable(int n, std::span<const uint16_t> meterImage, std::span<uint16_t> targetImage) const;
    void StoreTables(std::span<const uint16_t> meterImage, std::span<uint16_t> targetImage) const;

    /// Applies the editor's texts to table n: the temperature in degrees Celsius (stored even when
    /// the rows are refused), then 15 k and 15 moisture texts ("." or "," as decimal separator).
    /// Returns an empty string when the rows were applied, else the warning to show in a box with a
    /// single Yes button (a k below 1); the rows then stay as they were. A text that is not a number
    /// throws platform::ConvertError, a value its meter register cannot hold platform::RangeError
    /// naming table, row, field and range (a temperature out of range is not stored either);
    /// neither changes a row. The checksum and the flag are recomputed in every case.
    std::string ApplyTable(int n, const std::string& celsiusText, std::span<const std::string> kTexts,
                           std::span<const std::string> moistureTexts, int language);

    /// The 248 bytes the checksum covers: per table the temperature, then coefficient and moisture
    /// of rows 1..15, each value's low 16 bits high byte first. A meter holds the same words as
    /// registers 31..154.
    std::array<uint8_t, ImageSize> Image() const;
    /// The MODBUS CRC of `bytes` with its two bytes exchanged: the set's checksum over its image.
    static uint16_t ChecksumOfBytes(std::span<const uint8_t> bytes);

    uint16_t CalcCheckSum();
    /// True when some row's coefficient or moisture differs between two tables; temperatures are
    /// not compared.
    bool CheckTempDependence();
    void Recalculate();
    uint16_t CheckSum() const { return checkSum_; }
    bool TempDependent() const { return tempDependent_; }
    /// "Checksum=<n>. (Temperature dependence is [not] present.)": the first line under the tables.
    std::string CheckSumLine(int language) const;

    /// W(n, k), moisture in percent for k in table n.
    double MoistureFromK(int n, double k) const;
    /// K(n, W), k for a moisture in percent in table n; −1 when the table decides nothing.
    double KFromMoisture(int n, double moisture) const;
    /// W(T, k): moisture for k at a temperature in kelvin, linear between the two tables around it;
    /// at and below table 1's temperature table 1, at and above table 4's table 4 (which wins).
    double MoistureAtTemperature(double kelvin, double k) const;

    /// The meter's k-correction (register 165, signed): / 100000 above firmware 33, else / 5000.
    static double CorrectionCoefficient(std::span<const uint16_t> meterImage);

private:
    std::array<TCalibrationTable, TableCount> tables_{};
    uint16_t checkSum_ = EmptyCheckSum;
    bool tempDependent_ = false;

    TCalibrationTable& MutableTable(int n);
};

}  // namespace zid::tables1
