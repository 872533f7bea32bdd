/*
 * Checks each start option of a first-generation meter against its range, in a fixed order, and
 * stops at the first one that fails by throwing platform::RangeError with that option's message.
 * Nothing is clamped or corrected, so a caller either gets a valid set of options or an exception.
 */
#include "meter-sim/GenOneOptions.h"

#include <string>

#include "meter1/MeterCommands.h"
#include "platform/Errors.h"

namespace zid::metersim {

namespace {

// The message is passed through unchanged, so each check below supplies its own wording.
void Require(bool condition, const std::string& what) {
    if (!condition)
        throw platform::RangeError(what);
}

}  // namespace

void TGenOneOptions::Validate() const {
    Require(address >= 1 && address <= 247, "The meter address must be 1 to 247.");
    Require(firmware.version >= 1 && firmware.version <= 64,
            "A first-generation meter has firmware version 1 to 64.");
    Require(firmware.subVersion >= -1 && firmware.subVersion <= 62,
            "The firmware sub-version must be 0 to 62.");
    Require(moisturePercent >= 0 && moisturePercent <= 100, "The moisture must be 0 to 100 %.");
    Require(temperatureKelvin >= 233 && temperatureKelvin <= 373, "The temperature must be -40 to 100 °C.");
    Require(baudIndex <= meter1::kMaxMeterBaudIndex, "The meter's baud index must be 0 to 11.");
    // Zero is accepted, so a dry or empty calibration may end without any simulated time passing.
    Require(calibrationMilliseconds >= 0, "The calibration time cannot be negative.");
    Require(measurementMilliseconds >= 10, "A sweep takes at least 10 ms.");
}

}  // namespace zid::metersim
