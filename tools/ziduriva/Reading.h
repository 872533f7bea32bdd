#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "ziduriva/MeterInfo.h"

namespace zid::cli {

/// One measurement in plain units, whatever the generation.
struct TReading {
    double Moisture = 0;  ///< %
    int MoistureDecimals = 2;
    double Temperature = 0;  ///< °C
    int TemperatureDecimals = 0;
    double Coefficient = 0;  ///< k
    int CoefficientDecimals = 4;
    double Frequency = 0;  ///< resonance frequency (averaged), MHz
    int FrequencyDecimals = 1;
    uint16_t State = 0;  ///< the meter's error code, 0 when it measures
};

/// From a first-generation meter image (234 registers): the encodings follow the firmware word.
TReading ReadingOf1(std::span<const uint16_t> image);
/// From a second-generation register image (961 registers; the setup block gives the precision).
TReading ReadingOf2(std::span<const uint16_t> image);

/// For people: one "name  value unit" line each.
std::string ReadingTable(const TMeterInfo& meter, const TReading& reading);
/// One JSON object on one line, numbers with '.' whatever the locale.
std::string ReadingJson(const TMeterInfo& meter, const TReading& reading);
/// A header line and a value line, with the current locale's separators.
std::string ReadingCsv(const TMeterInfo& meter, const TReading& reading);

}  // namespace zid::cli
