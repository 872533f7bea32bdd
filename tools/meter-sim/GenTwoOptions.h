#pragma once
#include <cstdint>

namespace zid::metersim {

/// How a simulated second-generation meter starts.
struct TGenTwoOptions {
    uint8_t address = 1;                ///< MODBUS address 1..247
    int firmwareVersion = 66;           ///< 65..1023
    int firmwareSubVersion = 1;         ///< 0..62, -1 for none; register 3 = 0x0842, shown as 66.1
    double moisturePercent = 12.5;      ///< 0..100
    double temperatureKelvin = 293.15;  ///< 233..373 (-40..100 °C)
    uint32_t seed = 1;                  ///< the same seed replays the same drift and noise
    uint16_t serialNumber = 2408;
    uint8_t baudIndex = 5;              ///< 0..11 into the port settings' rate table (9600)
    int measurementMilliseconds = 250;  ///< one sweep of the resonator

    /// Register 3: bits 0..9 the version, bits 10..15 the sub-version + 1.
    uint16_t FirmwareWord() const {
        return static_cast<uint16_t>(firmwareVersion | ((firmwareSubVersion + 1) << 10));
    }
    /// Throws platform::RangeError naming the first value outside its range.
    void Validate() const;
};

}  // namespace zid::metersim
