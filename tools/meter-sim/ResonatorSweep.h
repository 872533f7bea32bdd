#pragma once
#include <cstdint>

namespace zid::metersim {

/// The three curves one sweep of the resonator records, as 12-bit ADC counts (0..4095): the
/// falling wave, the reflected wave and the attenuation, whose dip marks the resonance. A value
/// depends only on the sweep's state and the frequency, so any point can be looked up again (the
/// spectrum window, the fast stream and the minimum search see the same sweep).
class TResonatorSweep {
public:
    static constexpr int kFalling = 1;
    static constexpr int kReflected = 2;
    static constexpr int kAttenuation = 3;
    static constexpr uint16_t kMaxCount = 4095;

    /// A new sweep: wetter material damps the resonator, so the dip gets shallower and wider.
    void Set(double resonanceMHz, double moisturePercent, uint32_t noiseSeed);
    /// The value of channel 1..3 at a frequency code (0.1 MHz); 0 for another channel.
    uint16_t Value(int channel, int code) const;
    /// The value of channel 1..3 at any frequency; `noiseKey` picks the point's noise (the same key
    /// gives the same noise within one sweep).
    uint16_t ValueAt(int channel, double megaHertz, uint32_t noiseKey) const;
    double ResonanceMHz() const { return resonanceMHz_; }

private:
    double Smooth(int channel, double mhz) const;
    double Noise(int channel, uint32_t key) const;

    double resonanceMHz_ = 0;
    double depth_ = 0;
    double halfWidthMHz_ = 1;
    uint32_t noiseSeed_ = 0;
};

}  // namespace zid::metersim
