#pragma once
#include <cstdint>

namespace zid::metersim {

/// What the firmware version of a first-generation meter changes in its registers.
struct TFirmware {
    int version = 43;     ///< 1..64
    int subVersion = -1;  ///< 0..62, -1 for none

    /// Register 3: bits 0..9 the version, bits 10..15 the sub-version + 1.
    uint16_t Word() const { return static_cast<uint16_t>(version | ((subVersion + 1) << 10)); }
    /// Version 8 and lower keep k (register 7, 23 and the tables) as k × 100, later ones × 5000.
    bool OldCoefficients() const { return version <= 8; }
    double CoefficientScale() const { return OldCoefficients() ? 100.0 : 5000.0; }
    /// Above 34 the meter also publishes k × 100000 in registers 229:230. The whole word counts,
    /// so 34.1 has the pair too.
    bool HasCoefficientPair() const { return Word() > 34; }
    /// The correction coefficient (register 165) is k × 5000 up to 33, k × 100000 above.
    double CorrectionScale() const { return Word() > 33 ? 100000.0 : 5000.0; }
    /// From version 10 on the meter stores several calibrations.
    bool HasCalibrationList() const { return version >= 10; }
};

}  // namespace zid::metersim
