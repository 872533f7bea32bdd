// The simulated resonator and material: the registers must tell one consistent story.
#include <algorithm>
#include <cmath>
#include <string>

#include "MeterTestSupport.h"
#include "meter-sim/CalibrationTables.h"

namespace zid::metersim::test {
namespace {

namespace reg = meter1::reg;

using PhysicsTest = MeterTest;

// Joins two consecutive registers into one signed 32-bit value, high word first. The shift binds
// tighter than the bitwise or, so the first word fills the upper 16 bits. The cast then reads the
// result in two's complement, so the words 0xFFFF and 0xFFFF give -1.
double PairValue(TGenOneMeter& meter, int index) {
    const uint32_t bits = static_cast<uint32_t>(meter.Register(index)) << 16 | meter.Register(index + 1);
    return static_cast<int32_t>(bits);
}

// Rebuilds the calibration tables from the kWords registers that start at table 1, so the test can
// recompute moisture from k the way the published register must have been derived.
TCalibrationTables ActiveTables(const TGenOneMeter& meter) {
    TCalibrationTables::Words words{};
    for (int offset = 0; offset < TCalibrationTables::kWords; ++offset) {
        words[static_cast<size_t>(offset)] = meter.Register(reg::TableStart(1) + offset);
    }
    return TCalibrationTables(words, 15, false);
}

// Each case sets the true temperature and moisture, then checks that the frequency registers, both
// scales of k and the moisture register agree with one another.
TEST_F(PhysicsTest, ResonanceKAndMoistureAgreeAcrossMaterials) {
    const struct {
        double moisture;
        double celsius;
    } cases[] = {{0, 20}, {12.5, 20}, {30, 5}, {8, 27.5}, {20, 50}, {15, -10}};
    for (const auto& item : cases) {
        SCOPED_TRACE("moisture " + std::to_string(item.moisture) + " at " + std::to_string(item.celsius) +
                     " °C");
        meter_.SetTemperature(273.15 + item.celsius);
        meter_.SetMoisture(item.moisture);
        // The 32-bit pair carries k scaled by 100000, while the 16-bit Coefficient register
        // carries it scaled by 5000. Both must match the simulator's own Coefficient() to 0.0001.
        const double k = PairValue(meter_, reg::Coefficient32) / 100000.0;
        const double calibrationCode = meter_.Register(reg::CalibrationFreq);
        // The loaded resonance lies at the empty-resonator frequency divided by k.
        EXPECT_NEAR(meter_.Register(reg::ResonanceFreq), calibrationCode / k, 1.0);
        EXPECT_NEAR(meter_.Register(reg::AvgResonanceFreq), calibrationCode / k, 1.0);
        // The pair carries the resonance with two more decimal digits, as code × 100, and is held
        // to 20 of those units.
        EXPECT_NEAR(PairValue(meter_, reg::ResonanceFreqKHz), calibrationCode * 100 / k, 20.0);
        EXPECT_NEAR(k, meter_.Coefficient(), 0.0001);
        EXPECT_NEAR(meter_.Register(reg::Coefficient) / 5000.0, k, 0.0001);
        // The published moisture is k converted through the active tables at the measured temperature.
        const double measuredKelvin = meter_.Register(reg::TemperatureX10) / 10.0;
        EXPECT_NEAR(meter_.Register(reg::Moisture), ActiveTables(meter_).MoistureAt(measuredKelvin, k) * 100,
                    1.0);
        // Calibration 1 is made for the simulated material: the meter reads its true moisture.
        EXPECT_NEAR(meter_.Register(reg::Moisture) / 100.0, item.moisture, 0.05);
        // The measured temperature may stray from the set one by 0.15 K. The whole-kelvin
        // Temperature register is that measured value rounded, not the set one.
        EXPECT_NEAR(measuredKelvin, 273.15 + item.celsius, 0.15);
        EXPECT_EQ(meter_.Register(reg::Temperature), std::lround(measuredKelvin));
    }
}

// Only channel 3 is checked for a dip: every point 60 or 200 codes from the resonance must exceed
// the bottom by over 1000. Channel 1 must change by less than 200 across 60 codes.
TEST_F(PhysicsTest, AttenuationDipsAtTheResonance) {
    const int resonance = meter_.Register(reg::ResonanceFreq);
    const uint16_t bottom = meter_.SpectrumValue(3, resonance);
    for (int offset : {-200, -60, 60, 200}) {
        EXPECT_GT(meter_.SpectrumValue(3, resonance + offset), bottom + 1000) << offset;
    }
    // The falling wave has no dip.
    EXPECT_LT(std::abs(meter_.SpectrumValue(1, resonance) - meter_.SpectrumValue(1, resonance + 60)), 200);
    // The search registers follow the same sweep.
    EXPECT_NEAR(meter_.Register(reg::MinFreq), resonance, 3);
    // The level registers are the channel-3 values at the reported frequencies, and Depth is their
    // difference, so all of them must come from the same sweep.
    EXPECT_EQ(meter_.Register(reg::MinLevel), meter_.SpectrumValue(3, meter_.Register(reg::MinFreq)));
    EXPECT_EQ(meter_.Register(reg::MaxLevel), meter_.SpectrumValue(3, meter_.Register(reg::MaxFreq)));
    EXPECT_EQ(meter_.Register(reg::ResonanceLevel), bottom);
    EXPECT_EQ(meter_.Register(reg::Depth), meter_.Register(reg::MaxLevel) - meter_.Register(reg::MinLevel));
    EXPECT_GT(meter_.Register(reg::Depth), 1000);
}

// 12-bit samples top out at 4095. The sweep is sampled every 7 codes up to 12000 for dry, middle
// and wet material. ASSERT stops at the first breach instead of piling up thousands of failures.
TEST_F(PhysicsTest, EveryChannelStaysWithinTwelveBitsOverTheWholeSpectrum) {
    for (double moisture : {0.0, 35.0, 60.0}) {
        meter_.SetMoisture(moisture);
        for (int channel = 1; channel <= 3; ++channel) {
            for (int code = 0; code < 12000; code += 7) {
                ASSERT_LE(meter_.SpectrumValue(channel, code), 4095) << channel << " " << code;
            }
        }
    }
}

// A fresh meter has averaged one sweep. After ten seconds the count has reached the averaging
// factor.
TEST_F(PhysicsTest, AveragingFollowsItsFactor) {
    EXPECT_EQ(meter_.Register(reg::AveragedCount), 1);
    meter_.Advance(10000);
    EXPECT_EQ(meter_.Register(reg::AveragedCount), meter_.Register(reg::FreqAveraging));
}

// The range 10000..11000 in steps of 1 leaves out the default resonance. After one scan period the
// meter therefore sets error code 1 and reports a resonance no lower than the range start.
TEST_F(PhysicsTest, ResonanceOutsideTheScanRangeIsAnError) {
    ASSERT_TRUE(Write(reg::ScanStart, {10000, 11000, 1}));
    ASSERT_TRUE(Command(meter1::MeterCommand::ScanRange));
    meter_.Advance(250);
    EXPECT_EQ(meter_.Register(reg::ErrorCode), 1);
    EXPECT_GE(meter_.Register(reg::ResonanceFreq), 10000);
}

// 240 steps of 250 ms simulate one minute. The drift must stay within 2 % moisture and 2 K of the
// defaults 12.5 % and 293.15 K, repeat exactly for the same seed and differ for another seed.
TEST(PhysicsDrift, IsSlowStaysNearItsSetValuesAndRepeatsWithItsSeed) {
    const auto run = [](uint32_t seed) {
        TGenOneOptions options;
        options.seed = seed;
        TGenOneMeter meter(options);
        std::vector<uint16_t> moistures;
        for (int step = 0; step < 240; ++step) {
            meter.Advance(250);
            moistures.push_back(meter.Register(reg::Moisture));
            EXPECT_NEAR(meter.Moisture(), 12.5, 2.0);
            EXPECT_NEAR(meter.Temperature(), 293.15, 2.0);
        }
        return moistures;
    };
    const std::vector<uint16_t> first = run(7);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
    const auto [lowest, highest] = std::minmax_element(first.begin(), first.end());
    // The register counts hundredths of a percent. A spread above 2 means the moisture moved by
    // more than 0.02 %, and a step under 30 means under 0.3 % per quarter second.
    EXPECT_GT(*highest - *lowest, 2) << "the moisture should wander";
    for (size_t index = 1; index < first.size(); ++index) {
        // The uint16_t operands promote to int before the subtraction, so a falling value gives a
        // negative difference for std::abs rather than a wrapped one.
        EXPECT_LT(std::abs(first[index] - first[index - 1]), 30)
            << "a quarter second moves it by 0.3 % at most";
    }
}

// The firmware word is the version with the sub-version plus one in bits 10 and up, and no such
// bits when the sub-version is -1. So 43.2 gives 43 | 3 << 10 = 0x0C2B and 34.0 gives 34 | 1 <<
// 10. The cases put k in hundredths only before version 9, the 32-bit pair only from 34.0 on, and
// two calibrations from version 20.
TEST(PhysicsFirmware, ScalesOfKFollowTheVersion) {
    const struct {
        TFirmware firmware;
        uint16_t word;
        double kScale;
        bool pair;
        uint16_t calibrations;
    } cases[] = {
        {{8, -1}, 8, 100, false, 1},
        {{9, -1}, 9, 5000, false, 1},
        {{20, -1}, 20, 5000, false, 2},
        {{34, -1}, 34, 5000, false, 2},
        {{34, 0}, 34 | 1 << 10, 5000, true, 2},
        {{43, 2}, 0x0C2B, 5000, true, 2},
        {{64, -1}, 64, 5000, true, 2},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE("register 3 = " + std::to_string(item.word));
        TGenOneOptions options;
        options.firmware = item.firmware;
        TGenOneMeter meter(options);
        EXPECT_EQ(meter.Register(reg::FirmwareVersion), item.word);
        EXPECT_NEAR(meter.Register(reg::Coefficient) / item.kScale, meter.Coefficient(), 1.0 / item.kScale);
        // MinCoefficient equals the scale itself, that is k = 1.0 written in that scale.
        EXPECT_EQ(meter.Register(reg::MinCoefficient), item.kScale);
        // Table 1, row 1 holds the dry k of 1.025 in the same scale.
        EXPECT_NEAR(meter.Register(reg::TableStart(1) + 1) / item.kScale, 1.025, 0.006);
        EXPECT_EQ(PairValue(meter, reg::Coefficient32) != 0, item.pair);
        EXPECT_EQ(meter.Register(reg::CalibrationCount), item.calibrations);
        // Tables of k × 100 are too coarse for this material to read its moisture closely.
        if (item.kScale == 5000) {
            EXPECT_NEAR(meter.Register(reg::Moisture) / 100.0, 12.5, 0.05);
        }
    }
}

TEST(PhysicsOptions, OutOfRangeOptionsAreRefused) {
    const auto refused = [](auto change) {
        TGenOneOptions options;
        change(options);
        // The braces matter here. EXPECT_THROW(TGenOneMeter(options), ...) would parse as a
        // declaration of a new variable named options and would never throw.
        EXPECT_THROW(TGenOneMeter{options}, std::exception);
    };
    // Each of these is refused on its own, with every other option left at its default: addresses
    // 0 and 248, versions 0 and 65, sub-version 63, a negative moisture and baud index 12.
    refused([](TGenOneOptions& o) { o.address = 0; });
    refused([](TGenOneOptions& o) { o.address = 248; });
    refused([](TGenOneOptions& o) { o.firmware.version = 65; });
    refused([](TGenOneOptions& o) { o.firmware.version = 0; });
    refused([](TGenOneOptions& o) { o.firmware.subVersion = 63; });
    refused([](TGenOneOptions& o) { o.moisturePercent = -1; });
    refused([](TGenOneOptions& o) { o.baudIndex = 12; });
}

}  // namespace
}  // namespace zid::metersim::test
