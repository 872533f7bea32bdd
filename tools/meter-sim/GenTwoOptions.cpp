/*
 * Checks each start option against its range in turn and throws platform::RangeError with a
 * message for the first one out of range.
 */
#include "meter-sim/GenTwoOptions.h"

#include <string>

#include "meter2/RegisterMap.h"
#include "platform/Errors.h"

namespace zid::metersim {

namespace {

void Check(bool inRange, const std::string& what) {
    if (!inRange)
        throw platform::RangeError(what);
}

}  // namespace

void TGenTwoOptions::Validate() const {
    Check(address >= 1 && address <= 247, "The meter address must be 1 to 247.");
    Check(firmwareVersion >= 65 && firmwareVersion <= 1023,
          "A second-generation meter has firmware version 65 to 1023.");
    // -1 means no sub-version and gives 0 in bits 10..15; 62 + 1 = 63 still fits those six bits.
    Check(firmwareSubVersion >= -1 && firmwareSubVersion <= 62, "The firmware sub-version must be 0 to 62.");
    Check(moisturePercent >= 0 && moisturePercent <= 100, "The moisture must be 0 to 100 %.");
    Check(temperatureKelvin >= 233 && temperatureKelvin <= 373, "The temperature must be -40 to 100 °C.");
    // The index is unsigned, so only an upper bound is needed.
    Check(baudIndex <= meter2::kMaxMeterBaudIndex, "The meter's baud index must be 0 to 11.");
    Check(measurementMilliseconds >= 10, "A sweep takes at least 10 ms.");
}

}  // namespace zid::metersim
