/*
 * Models one sweep's ADC curves as smooth functions of frequency plus repeatable noise: Set fixes
 * the resonance, the dip's depth and width and the noise seed, and Value or ValueAt add Smooth and
 * Noise, then round and clamp to 0..4095.
 */
#include "meter-sim/ResonatorSweep.h"

#include <algorithm>
#include <cmath>

namespace zid::metersim {

namespace {

constexpr double kNoiseCounts = 3.0;  ///< ADC noise, ± counts

/// Scrambles the bits of a key so neighbouring codes get unrelated noise (the finaliser of
/// SplitMix64).
uint64_t Scramble(uint64_t key) {
    key += 0x9E3779B97F4A7C15ull;
    key = (key ^ (key >> 30)) * 0xBF58476D1CE4E5B9ull;
    key = (key ^ (key >> 27)) * 0x94D049BB133111EBull;
    return key ^ (key >> 31);
}

}  // namespace

void TResonatorSweep::Set(double resonanceMHz, double moisturePercent, uint32_t noiseSeed) {
    // Example: 12.5 % moisture gives a depth of 2200 - 250 = 1950 counts and a half width of 1.2 +
    // 0.5 = 1.7 MHz; the clamp keeps the depth at 1000 counts or more.
    const double moisture = std::clamp(moisturePercent, 0.0, 60.0);
    resonanceMHz_ = resonanceMHz;
    depth_ = 2200 - 20 * moisture;
    halfWidthMHz_ = 1.2 + 0.04 * moisture;
    noiseSeed_ = noiseSeed;
}

double TResonatorSweep::Smooth(int channel, double mhz) const {
    // One half width from the resonance, detune is 1 and the dip is half its depth.
    const double detune = (mhz - resonanceMHz_) / halfWidthMHz_;
    const double dip = depth_ / (1 + detune * detune);
    const double fromMiddle = mhz - 950;
    switch (channel) {
        case kFalling:
            return 3100 + 0.9 * fromMiddle + 60 * std::sin(mhz / 17);
        case kReflected:
            return 1500 - 0.5 * fromMiddle + 40 * std::sin(mhz / 11 + 1) - 0.25 * dip;
        default:
            return 3400 - 1.2 * fromMiddle + 50 * std::sin(mhz / 29) - dip;
    }
}

double TResonatorSweep::Noise(int channel, uint32_t noiseKey) const {
    // Seed, channel and point key are mixed into one key, so the same triple always gives the same
    // noise and any point can be looked up again.
    const uint64_t key =
        (static_cast<uint64_t>(noiseSeed_) << 32) ^ (static_cast<uint64_t>(channel) << 24) ^ noiseKey;
    // The top 53 bits make a double in [0, 1), mapped to -3..+3 counts.
    const double unit = static_cast<double>(Scramble(key) >> 11) / static_cast<double>(1ull << 53);
    return (2 * unit - 1) * kNoiseCounts;
}

uint16_t TResonatorSweep::Value(int channel, int code) const {
    // Example: code 9500 is looked up at 950.0 MHz with noise key 9500.
    return ValueAt(channel, code / 10.0, static_cast<uint32_t>(code));
}

uint16_t TResonatorSweep::ValueAt(int channel, double megaHertz, uint32_t noiseKey) const {
    if (channel < kFalling || channel > kAttenuation)
        return 0;
    const double counts = Smooth(channel, megaHertz) + Noise(channel, noiseKey);
    return static_cast<uint16_t>(std::lround(std::clamp(counts, 0.0, static_cast<double>(kMaxCount))));
}

}  // namespace zid::metersim
