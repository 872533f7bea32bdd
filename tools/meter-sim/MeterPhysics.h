#pragma once
#include <cstdint>
#include <random>

#include "meter-sim/CalibrationTables.h"

namespace zid::metersim {

/// The material in the resonator and the resonator itself. The material's k follows its moisture
/// and temperature through factory calibration 1 (the calibration made for this material), so a
/// meter with that calibration reads the true moisture; other calibrations read it differently,
/// as on a real meter. Moisture and temperature wander slowly around their set values.
class TMeterPhysics {
public:
    static constexpr double kEmptyFrequencyMHz = 1000.0;  ///< resonance of the empty resonator

    TMeterPhysics(double moisturePercent, double kelvin, uint32_t seed);

    /// Moves the material on by `milliseconds`: a mean-reverting random walk when drift is on.
    void Step(int milliseconds);

    double Moisture() const { return moisture_; }   ///< percent
    double Temperature() const { return kelvin_; }  ///< kelvin
    double Coefficient() const;                     ///< k of the material now
    double ResonanceMHz() const { return kEmptyFrequencyMHz / Coefficient(); }

    /// New set values; the material jumps to them.
    void SetMoisture(double percent);
    void SetTemperature(double kelvin);
    void SetDrift(bool enabled) { drift_ = enabled; }

    /// Standard normal numbers and seeds from the one seeded generator, so a run repeats exactly.
    double Gaussian();
    uint32_t NextSeed() { return static_cast<uint32_t>(random_()); }

private:
    TCalibrationTables material_;
    std::mt19937 random_;
    double setMoisture_;
    double setKelvin_;
    double moisture_;
    double kelvin_;
    bool drift_ = true;
};

}  // namespace zid::metersim
