#pragma once
#include <cstdint>
#include <span>
#include <string>

/// The texts the manager's main window shows for the blocks it reads, as pure functions of the
/// register image, so that every read-out is tested without a window.
namespace zid::denvola {

/// The scan range of the setup block (registers 261..263) in kHz.
struct TScanRange {
    uint16_t StartIndex = 0;
    uint16_t StepCount = 0;
    uint16_t Step = 0;  ///< kHz

    int64_t BottomKHz() const { return int64_t{StartIndex} * Step; }
    int64_t TopKHz() const { return (int64_t{StartIndex} + StepCount) * Step; }
    bool operator==(const TScanRange&) const = default;
};
TScanRange ScanRangeOf(std::span<const uint16_t> image);

/// The bottom panel's values of the measurement block.
struct TMeasurementTexts {
    std::string Moist;      ///< moisture with the precision and " %"
    std::string Temper;     ///< "t=" temperature "°C"
    std::string LblResFr;   ///< resonance frequency, MHz
    std::string LblResAmp;  ///< "A=" level at the resonance
    std::string LblDepth;   ///< "Dp=" depth
    std::string AmpEdit;    ///< averaged level
    std::string LblMinA;    ///< "A=" lowest level
    std::string LblMinFr;   ///< "f=" frequency of the lowest level, MHz
    std::string LblMaxA;
    std::string LblMaxF;
    std::string LblAvCol;  ///< "d=" oil density
    std::string Frez;      ///< averaged resonance frequency, MHz
    std::string Koef;      ///< averaged coefficient k
};
TMeasurementTexts MeasurementTexts(std::span<const uint16_t> image, int precision, int language);

/// Status bar panels 4..10 of the measurement and setup blocks. The per-table panels show nothing
/// while the active table is outside 1..56 (a meter that has not reported one yet).
std::string VersionPanel(std::span<const uint16_t> image, int language);
std::string SerialPanel(std::span<const uint16_t> image);
std::string ErrorPanel(std::span<const uint16_t> image, int language);
std::string AveragingPanel(std::span<const uint16_t> image, int language);
std::string CorrectionPanel(std::span<const uint16_t> image, int precision, int language);
std::string CalibrationPanel(std::span<const uint16_t> image, int language);
std::string ChecksumPanel(std::span<const uint16_t> image);
/// The checksum of the active table, or nothing outside 1..56.
bool ActiveTableChecksum(std::span<const uint16_t> image, uint16_t& checksum);

/// The table counter of the polling cycle after `counter` was requested: up by one, back to 1
/// past the meter's table count (a count of 0 keeps requesting table 1).
int NextTableCounter(int counter, int tableCount);

}  // namespace zid::denvola
