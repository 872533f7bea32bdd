/*
 * Holds four calibration tables and derives from them the checksum and the temperature-dependence
 * flag. ApplyTable turns the editor's texts into scaled integer codes and checks them through
 * CheckRegisterRanges. It commits a table only after every text has parsed and every value fits.
 * Recalculate then refreshes checkSum_ and tempDependent_, which CheckSumLine reports. Image
 * writes all tables into the byte sequence the checksum covers, and MoistureAtTemperature
 * interpolates between tables by temperature, using each table's own interpolation by k.
 */
#include "tables1/CalibrationSet.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "common/MessageTables.h"
#include "link/ModbusCrc.h"
#include "platform/Errors.h"
#include "tables1/TableNumbers.h"

namespace zid::tables1 {
namespace {

constexpr int kCelsiusOffset = 273;
// This is the largest k the fine scale can hold; a table with a larger k is coded in the coarse
// scale.
constexpr double kLargestFineK =
    static_cast<double>(TCalibrationTable::FineLimit) / TCalibrationTable::FineFactor;

// Message numbers.
constexpr int kCoefficientBelowOne = 7;  // T2
constexpr int kChecksum = 112;           // T1
constexpr int kDependencePresent = 117;  // T1
constexpr int kDependenceAbsent = 118;   // T1

// Maps tables 1..4 to array indices 0..3; any other number throws std::out_of_range.
int TableIndex(int n) {
    if (n < 1 || n > TCalibrationSet::TableCount)
        throw std::out_of_range("calibration table " + std::to_string(n) + " is outside 1..4");
    return n - 1;
}

// Requiring exactly 15 texts per column keeps the row loop in bounds and the min and max searches
// off empty ranges.
void RequireRowTexts(std::span<const std::string> texts) {
    if (texts.size() != TCalibrationTable::RowCount)
        throw std::invalid_argument("a calibration table takes 15 row texts, not " +
                                    std::to_string(texts.size()));
}

std::vector<double> ReadDecimals(std::span<const std::string> texts) {
    std::vector<double> values;
    for (const std::string& text : texts)
        values.push_back(ReadDecimal(text));
    return values;
}

int32_t CelsiusToKelvin(const std::string& celsiusText) {
    // The Celsius text is coded with factor 1 and shifted by 273, so a code of 20 becomes 293. The
    // guard throws before the addition could overflow int32.
    const int32_t celsius = ScaledCode(ReadDecimal(celsiusText), 1, celsiusText);
    if (celsius > INT32_MAX - kCelsiusOffset)
        throw platform::RangeError("'" + celsiusText + "' is out of range");
    return celsius + kCelsiusOffset;
}

}  // namespace

const TCalibrationTable& TCalibrationSet::Table(int n) const {
    return tables_[TableIndex(n)];
}

TCalibrationTable& TCalibrationSet::MutableTable(int n) {
    return tables_[TableIndex(n)];
}

void TCalibrationSet::SetTable(int n, const TCalibrationTable& table) {
    MutableTable(n) = table;
}

std::string TCalibrationSet::ApplyTable(int n, const std::string& celsiusText,
                                        std::span<const std::string> kTexts,
                                        std::span<const std::string> moistureTexts, int language) {
    RequireRowTexts(kTexts);
    RequireRowTexts(moistureTexts);
    TCalibrationTable& table = MutableTable(n);
    // The temperature is checked on a copy that holds the current rows, and it is stored only once
    // that check passes.
    TCalibrationTable withTemperature = table;
    withTemperature.Temperature = CelsiusToKelvin(celsiusText);
    CheckRegisterRanges(withTemperature, n, language);  // the temperature comes first, the rows are checked
    table.Temperature = withTemperature.Temperature;
    try {
        // Every text is read before a row changes, so a bad text leaves no half-edited table.
        const std::vector<double> ks = ReadDecimals(kTexts);
        // A k below 1 refuses all rows but keeps the new temperature. The warning comes before any
        // moisture text is parsed.
        if (*std::min_element(ks.begin(), ks.end()) < 1) {
            Recalculate();
            return common::MessageText(common::MessageTable::T2, kCoefficientBelowOne, language);
        }
        const std::vector<double> moistures = ReadDecimals(moistureTexts);
        const double largest = *std::max_element(ks.begin(), ks.end());
        // A single scale serves the whole table, chosen by its largest k.
        const double factor =
            largest > kLargestFineK ? TCalibrationTable::CoarseFactor : TCalibrationTable::FineFactor;
        // Rows are built in a copy and committed only after the range check passes.
        TCalibrationTable edited = table;
        for (int i = 0; i < TCalibrationTable::RowCount; ++i) {
            edited.Coefficient[i] = ScaledCode(ks[i], factor, kTexts[i]);
            edited.Moisture[i] =
                ScaledCode(moistures[i], TCalibrationTable::MoistureFactor, moistureTexts[i]);
        }
        CheckRegisterRanges(edited, n, language);
        table = edited;
    } catch (...) {
        Recalculate();  // the temperature is stored already
        throw;
    }
    Recalculate();
    return {};
}

std::array<uint8_t, TCalibrationSet::ImageSize> TCalibrationSet::Image() const {
    std::array<uint8_t, ImageSize> image{};
    // pos advances two bytes per value and ends at 248: one temperature plus 15 pairs per table,
    // two bytes each, four tables.
    size_t pos = 0;
    const auto put = [&](int32_t value) {
        // Only the low 16 bits go in, high byte first: 293 gives the bytes 0x01, 0x25.
        image[pos++] = static_cast<uint8_t>((value >> 8) & 0xFF);
        image[pos++] = static_cast<uint8_t>(value & 0xFF);
    };
    for (const TCalibrationTable& table : tables_) {
        put(table.Temperature);
        for (int i = 0; i < TCalibrationTable::RowCount; ++i) {
            put(table.Coefficient[i]);
            put(table.Moisture[i]);
        }
    }
    return image;
}

uint16_t TCalibrationSet::ChecksumOfBytes(std::span<const uint8_t> bytes) {
    const uint16_t crc = link::ModbusCrc16(bytes.data(), bytes.size());
    // Swaps the CRC's two bytes: 0x1234 becomes 0x3412.
    return static_cast<uint16_t>((crc << 8) | (crc >> 8));
}

uint16_t TCalibrationSet::CalcCheckSum() {
    const auto image = Image();
    checkSum_ = ChecksumOfBytes(image);
    return checkSum_;
}

bool TCalibrationSet::CheckTempDependence() {
    const TCalibrationTable& first = tables_[0];
    // Tables 2..4 are each compared with table 1, row by row; any difference in coefficient or
    // moisture sets the flag.
    tempDependent_ = std::any_of(tables_.begin() + 1, tables_.end(), [&](const TCalibrationTable& table) {
        return table.Coefficient != first.Coefficient || table.Moisture != first.Moisture;
    });
    return tempDependent_;
}

// Both derived values match the current tables only after this runs.
void TCalibrationSet::Recalculate() {
    CalcCheckSum();
    CheckTempDependence();
}

std::string TCalibrationSet::CheckSumLine(int language) const {
    using common::MessageTable;
    // This reports the stored values, which lag behind a LoadTable or SetTable until Recalculate
    // runs.
    const int dependence = tempDependent_ ? kDependencePresent : kDependenceAbsent;
    return common::MessageText(MessageTable::T1, kChecksum, language) + "=" + std::to_string(checkSum_) +
           ". (" + common::MessageText(MessageTable::T1, dependence, language) + ")";
}

double TCalibrationSet::MoistureFromK(int n, double k) const {
    return Table(n).MoistureFromK(k);
}

double TCalibrationSet::KFromMoisture(int n, double moisture) const {
    return Table(n).KFromMoisture(moisture);
}

double TCalibrationSet::MoistureAtTemperature(double kelvin, double k) const {
    const double first = tables_.front().Temperature;
    const double last = tables_.back().Temperature;
    // Strictly between table 1's and table 4's temperatures the result is interpolated. With
    // temperatures 273, 283, 293 and 303, 288 K stops the search at n = 3 and gives the midpoint
    // between tables 2 and 3.
    if (first < kelvin && kelvin < last) {
        int n = 2;
        while (tables_[n - 1].Temperature < kelvin)
            ++n;  // ends at table 4 at the latest
        // t(n − 1) < T ≤ t(n): the two temperatures differ.
        const double t0 = tables_[n - 2].Temperature;
        const double w0 = MoistureFromK(n - 1, k);
        return w0 + (MoistureFromK(n, k) - w0) * (kelvin - t0) / (tables_[n - 1].Temperature - t0);
    }
    // Even when table 1's temperature is not below table 4's, a kelvin at or above table 4's takes
    // table 4.
    if (kelvin >= last)
        return MoistureFromK(TableCount, k);
    return MoistureFromK(1, k);
}

}  // namespace zid::tables1
