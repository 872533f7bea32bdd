#pragma once
#include <cstdint>
#include <deque>

#include "meter-sim/CalibrationTables.h"
#include "meter-sim/Firmware.h"
#include "meter-sim/MeterPhysics.h"
#include "meter-sim/RegisterFile.h"
#include "meter-sim/ResonatorSweep.h"

namespace zid::metersim {

/// The measuring part of the meter: sweeps the resonator over the scan range, finds the resonance,
/// averages it, turns it into k (calibration frequency / resonance + correction) and k into
/// moisture through the active calibration, and publishes all of it in the registers (0..17,
/// 166, 225..232). Settings come from the applied registers, so commands act at once.
class TSignalProcessor {
public:
    TSignalProcessor(TRegisterFile& registers, TMeterPhysics& physics, TFirmware firmware);

    /// One sweep of the resonator and its results.
    void Measure();
    /// Forgets the average, as after the material changed at once.
    void ClearAverage() { samples_.clear(); }
    /// Recomputes k, moisture and temperature from the current average, after a command changed
    /// the calibration frequency, the tables or the correction.
    void Publish();

    const TResonatorSweep& Sweep() const { return sweep_; }
    bool ResonanceFound() const { return found_; }
    /// k from the averaged resonance and the calibration frequency, without the correction.
    double UncorrectedCoefficient() const;
    /// The temperature the meter measured, kelvin, in its 0.1 K resolution.
    double MeasuredTemperature() const { return temperatureX10_ / 10.0; }
    /// The active calibration's tables as the registers hold them.
    TCalibrationTables ActiveTables() const;

private:
    struct TSample {
        double kilohertz;
        uint16_t level;
    };
    struct TExtremes {
        uint16_t minLevel = 0xFFFF, maxLevel = 0;
        int minCode = 0, maxCode = 0;
    };

    TExtremes ScanExtremes() const;
    void AddSample(double kilohertz);
    double AveragedKilohertz() const;
    uint16_t AveragedLevel() const;
    void PublishSpectrumResults(const TExtremes& extremes);
    void PublishTemperature();

    TRegisterFile& registers_;
    TMeterPhysics& physics_;
    TFirmware firmware_;
    TResonatorSweep sweep_;
    std::deque<TSample> samples_;
    double resonanceKilohertz_ = 0;
    bool found_ = false;
    int temperatureX10_ = 0;
};

}  // namespace zid::metersim
