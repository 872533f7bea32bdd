#pragma once
#include <cstdint>

#include "meter-sim/Firmware.h"

namespace zid::metersim {

/// How a simulated first-generation meter starts.
struct TGenOneOptions {
    uint8_t address = 1;                ///< MODBUS address 1..247
    TFirmware firmware{43, 2};          ///< register 3 = 0x0C2B, shown as 43.2
    double moisturePercent = 12.5;      ///< 0..100
    double temperatureKelvin = 293.15;  ///< 233..373 (-40..100 °C)
    uint32_t seed = 1;                  ///< the same seed replays the same drift and noise
    uint16_t serialNumber = 1207;
    uint8_t baudIndex = 5;               ///< 0..11 into the port settings' rate table (9600)
    bool oneStopBit = true;              ///< else two stop bits
    int calibrationMilliseconds = 3000;  ///< how long the dry and empty calibrations run
    int measurementMilliseconds = 250;   ///< one sweep of the resonator

    /// Throws platform::RangeError naming the first value outside its range.
    void Validate() const;
};

}  // namespace zid::metersim
