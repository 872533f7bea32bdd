/*
 * Turns the meter's register image into the strings the bottom panel and the status bar show.
 * Every register is read through At, which yields 0 for an index outside the image, so a short or
 * empty image produces zero-valued texts instead of an out-of-range read. Number formatting is
 * left to meter2's text functions, and captions come from message table T1 in the requested
 * language. The per-table panels check the active table with ActiveTable first and return an empty
 * text when it gives 0.
 */
#include "denvola/ManagerReadouts.h"

#include "common/MessageTables.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"

namespace zid::denvola {
namespace {

namespace reg = meter2::reg;
using common::MessageTable;

// Negative indices and indices at or past the end give 0; an image of 300 registers read at index
// 300 gives 0.
uint16_t At(std::span<const uint16_t> image, int index) {
    return index >= 0 && static_cast<size_t>(index) < image.size() ? image[static_cast<size_t>(index)] : 0;
}

std::string T1(int entry, int language) {
    return common::MessageText(MessageTable::T1, entry, language);
}

// Two consecutive registers starting at `first` make up one frequency value.
std::string Pair(std::span<const uint16_t> image, int first) {
    return meter2::FrequencyText(At(image, first), At(image, first + 1));
}

/// Scan point `index` as MHz text.
std::string PointFrequency(std::span<const uint16_t> image, int index) {
    const TScanRange scan = ScanRangeOf(image);
    // Widened to 64 bits because index and step can each reach 65535, and their product does not
    // fit in an int. Example: start index 100 and step 500 kHz give a bottom of 50000 kHz; point
    // 20 adds 10000, giving 60000 kHz.
    return meter2::KHzText(scan.BottomKHz() + int64_t{index} * scan.Step);
}

// Any value outside 1..reg::kMaxTables, including the 0 that a short image gives, maps to 0, the
// "no active table" result the per-table panels test for.
int ActiveTable(std::span<const uint16_t> image) {
    const int table = At(image, reg::ActiveTable);
    return table >= 1 && table <= reg::kMaxTables ? table : 0;
}

constexpr int kMHz = 0;  // "MHz"

}  // namespace

TScanRange ScanRangeOf(std::span<const uint16_t> image) {
    return {At(image, reg::ScanStartIndex), At(image, reg::ScanStepCount), At(image, reg::ScanStep)};
}

TMeasurementTexts MeasurementTexts(std::span<const uint16_t> image, int precision, int language) {
    TMeasurementTexts t;
    t.Moist = meter2::MoistureText(At(image, reg::Moisture), precision) + " %";
    t.Temper = "t=" + meter2::TemperatureText(At(image, reg::Temperature)) + "°C";
    t.LblResFr = Pair(image, reg::ResonanceFreq) + " " + T1(kMHz, language);
    t.LblResAmp = "A=" + std::to_string(At(image, reg::ResonanceLevel));
    t.LblDepth = "Dp=" + std::to_string(At(image, reg::Depth));
    t.AmpEdit = std::to_string(At(image, reg::AvgLevel));
    t.LblMinA = "A=" + std::to_string(At(image, reg::MinLevel));
    // The MinIndex register holds a scan point index, which the scan range turns into a frequency.
    t.LblMinFr = "f=" + PointFrequency(image, At(image, reg::MinIndex)) + " " + T1(kMHz, language);
    t.LblMaxA = "A=" + std::to_string(At(image, reg::MaxLevel));
    t.LblMaxF = "f=" + PointFrequency(image, At(image, reg::MaxIndex));
    t.LblAvCol = "d=" + meter2::DensityText(At(image, reg::OilDensity));
    t.Frez = Pair(image, reg::AvgResonanceFreq);
    t.Koef = meter2::CoefficientText(At(image, reg::AvgCoefficient), At(image, reg::AvgCoefficient + 1));
    return t;
}

std::string VersionPanel(std::span<const uint16_t> image, int language) {
    return T1(120, language) + ":" + meter2::VersionText(At(image, reg::FirmwareVersion));
}

std::string SerialPanel(std::span<const uint16_t> image) {
    return "s/n: " + std::to_string(At(image, reg::SerialNumber));
}

std::string ErrorPanel(std::span<const uint16_t> image, int language) {
    return T1(121, language) + ": " + std::to_string(At(image, reg::ErrorCode));
}

std::string AveragingPanel(std::span<const uint16_t> image, int language) {
    return T1(40, language) + "=" + std::to_string(At(image, reg::AveragedCount));
}

std::string CorrectionPanel(std::span<const uint16_t> image, int precision, int language) {
    const int table = ActiveTable(image);
    // With no active table the panel gets an empty text and shows nothing.
    if (table == 0)
        return {};
    return T1(240, language) + "=" +
           meter2::SignedMoistureText(At(image, reg::MoistureShift(table)), precision) + "%  " +
           T1(241, language) + "=" + meter2::CorrectionText(At(image, reg::KCorrection(table)));
}

std::string CalibrationPanel(std::span<const uint16_t> image, int language) {
    // Shows the raw ActiveTable register and the table count, without the 1..kMaxTables check that
    // CorrectionPanel makes.
    return T1(199, language) + " " + std::to_string(At(image, reg::ActiveTable)) + "(" +
           std::to_string(At(image, reg::TableCount)) + ")";
}

// `checksum` is written only when the result is true; on false the caller's value is left as it
// was.
bool ActiveTableChecksum(std::span<const uint16_t> image, uint16_t& checksum) {
    const int table = ActiveTable(image);
    if (table == 0)
        return false;
    checksum = At(image, reg::TableChecksum(table));
    return true;
}

std::string ChecksumPanel(std::span<const uint16_t> image) {
    uint16_t checksum = 0;
    return ActiveTableChecksum(image, checksum) ? "CS=" + std::to_string(checksum) : std::string();
}

// Wraps after the last table: with 3 tables a counter of 3 gives 1. With a table count of 0, every
// counter gives 1.
int NextTableCounter(int counter, int tableCount) {
    const int next = counter + 1;
    return next > tableCount ? 1 : next;
}

}  // namespace zid::denvola
