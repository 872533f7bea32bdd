// What the second-generation meter measures and publishes after every sweep.
#include <algorithm>
#include <cmath>
#include <limits>

#include "meter-sim/GenTwoMeter.h"
#include "meter2/ModeFlags.h"
#include "meter2/ValueText.h"

namespace zid::metersim {

namespace reg = meter2::reg;

namespace {

constexpr double kResonanceNoiseKHz = 3.0;
constexpr double kTemperatureNoiseKelvin = 0.02;
constexpr double kInternalWarmth = 15.0;  ///< the electronics run this much above the material
/// The currents on the two current inputs, mA, and the converter's codes per mA.
constexpr double kInputMilliamps[2] = {12.0, 8.0};
// 12 mA gives 19660.2, which rounds to 19660, and 8 mA gives 13106.8, which rounds to 13107.
constexpr double kAdcPerMilliamp = 1638.35;

// NaN and infinity become 0. Other values are rounded and then clamped to 0..65535, so -3.4 gives
// 0 and 70000 gives 65535.
uint16_t ToRegister(double value) {
    if (!std::isfinite(value))
        return 0;
    return static_cast<uint16_t>(
        std::clamp<double>(std::round(value), 0, std::numeric_limits<uint16_t>::max()));
}

// Clamps to the int32 range, then stores the two's complement bits split over index and index + 1.
// For example, -1 becomes two 0xFFFF words.
void SetPair(std::array<uint16_t, TGenTwoMeter::kRegisterCount>& registers, int index, int64_t value) {
    const auto word = static_cast<uint32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    registers[static_cast<size_t>(index)] = meter2::PairHigh(word);
    registers[static_cast<size_t>(index + 1)] = meter2::PairLow(word);
}

}  // namespace

void TGenTwoMeter::Measure() {
    // The sweep must be set before the scan below, because SpectrumValue reads this sweep.
    sweep_.Set(physics_.ResonanceMHz(), physics_.Moisture(), physics_.NextSeed());
    // The minimum starts at 65535 and the maximum at 0, so the first point sets both. With zero
    // scan points they stay there and the indices keep their old values.
    minLevel_ = std::numeric_limits<uint16_t>::max();
    maxLevel_ = 0;
    for (uint32_t index = 0; index < scan_.Points(); ++index) {
        const uint16_t level = SpectrumValue(TResonatorSweep::kAttenuation, index);
        if (level < minLevel_) {
            minLevel_ = level;
            minIndex_ = index;
        }
        if (level > maxLevel_) {
            maxLevel_ = level;
            maxIndex_ = index;
        }
    }
    const double trueKHz = physics_.ResonanceMHz() * 1000;
    const double bottom = scan_.BottomKHz();
    const double top = bottom + static_cast<double>(scan_.stepCount) * scan_.stepKHz;
    // The bounds are inclusive: the resonance counts as found anywhere from the bottom up to
    // bottom + stepCount × stepKHz.
    found_ = trueKHz >= bottom && trueKHz <= top;
    // Out of the scan range the minimum search settles on the deepest point it sees.
    resonanceKHz_ = found_ ? trueKHz + physics_.Gaussian() * kResonanceNoiseKHz
                           : bottom + static_cast<double>(minIndex_) * scan_.stepKHz;
    resonanceLevel_ = sweep_.ValueAt(TResonatorSweep::kAttenuation, resonanceKHz_ / 1000,
                                     static_cast<uint32_t>(std::lround(resonanceKHz_)));
    samples_.push_back({resonanceKHz_, resonanceLevel_});
    // An AverageCount of 0 is treated as 1, and values above 127 as 127. If the register is
    // lowered, several of the oldest samples drop in one sweep.
    const size_t window = std::clamp<size_t>(registers_[reg::AverageCount], 1, 127);
    while (samples_.size() > window)
        samples_.pop_front();
    // Tenths of °C, with a little noise. For example, 293.15 K gives 20.0 °C, stored as 200.
    temperatureX10_ = static_cast<int>(
        std::lround((physics_.Temperature() - 273.15 + physics_.Gaussian() * kTemperatureNoiseKelvin) * 10));
    Publish();
}

void TGenTwoMeter::Publish() {
    PublishInputs();
    PublishSweep();
    PublishMoisture();
    PublishDigitalOutputs();
}

// Interpolates linearly through the input's two calibration points. For example, with the points
// (0 at 3277) and (1000 at 16384), an ADC code of 19660 gives 16383 × 1000 / 13107 ≈ 1249.9,
// stored as 1250. If both ADC points are equal, the low value is returned instead of dividing by
// zero.
uint16_t TGenTwoMeter::InputValue(int input, uint16_t adc) const {
    const int base = input == 1 ? reg::In1MinValue : reg::In2MinValue;
    const double lowValue = registers_[static_cast<size_t>(base)];
    const double lowAdc = registers_[static_cast<size_t>(base + 1)];
    const double highValue = registers_[static_cast<size_t>(base + 2)];
    const double highAdc = registers_[static_cast<size_t>(base + 3)];
    if (highAdc == lowAdc)
        return ToRegister(lowValue);
    return ToRegister(lowValue + (adc - lowAdc) * (highValue - lowValue) / (highAdc - lowAdc));
}

void TGenTwoMeter::PublishInputs() {
    for (int input = 1; input <= 2; ++input) {
        const uint16_t adc = ToRegister(kInputMilliamps[input - 1] * kAdcPerMilliamp);
        registers_[static_cast<size_t>(reg::Input1Adc + input - 1)] = adc;
        registers_[static_cast<size_t>(reg::Input1Value + input - 1)] = InputValue(input, adc);
    }
    // The converter's raw code follows its two-point calibration (registers 276..279).
    const double lowT = registers_[reg::TempAtAdcMin];
    const double highT = registers_[reg::TempAtAdcMax];
    // The code counts kelvin × 10, so 20.0 °C gives 2930.
    const double code = temperatureX10_ + 2730.0;
    // If the two temperature points are equal, TemperatureAdc keeps its previous value.
    if (highT != lowT) {
        registers_[reg::TemperatureAdc] = ToRegister(
            registers_[reg::TempAdcMin] +
            (code - lowT) * (registers_[reg::TempAdcMax] - registers_[reg::TempAdcMin]) / (highT - lowT));
    }
    // Follows the source selected in the mode flags, not always the meter's own sensor. The
    // internal temperature is always 150 codes above the material's code.
    registers_[reg::Temperature] = ToRegister(MeasuredKelvin() * 10);
    registers_[reg::InternalTemperature] = ToRegister(code + kInternalWarmth * 10);
}

double TGenTwoMeter::MeasuredKelvin() const {
    // Kelvin × 10 as the temperature code counts it: 2730 is 0 °C.
    switch (meter2::mode::TemperatureSource.Get(registers_[reg::ModeFlags])) {
        // Sources 1 and 2 read an input value as tenths of °C, so 215 gives (215 + 2730) / 10 =
        // 294.5 K. Source 3 is already in tenths of a kelvin.
        case 1:  // an input's value in 0.1 °C
            return (registers_[reg::Input1Value] + 2730) / 10.0;
        case 2:
            return (registers_[reg::Input2Value] + 2730) / 10.0;
        case 3:
            return registers_[reg::ForcedTemperature] / 10.0;
        default:
            return (temperatureX10_ + 2730) / 10.0;
    }
}

void TGenTwoMeter::PublishSweep() {
    double sumKHz = 0;
    double sumLevel = 0;
    for (const TSample& sample : samples_) {
        sumKHz += sample.kiloHertz;
        sumLevel += sample.level;
    }
    // At least 1, so an empty sample list publishes zero averages instead of dividing by zero.
    const auto count = static_cast<double>(std::max<size_t>(samples_.size(), 1));
    registers_[reg::ErrorCode] = found_ ? 0 : 1;
    SetPair(registers_, reg::AvgResonanceFreq, std::llround(sumKHz / count));
    SetPair(registers_, reg::ResonanceFreq, std::llround(resonanceKHz_));
    // k is published in units of 1e-5, so k = 1.25 is stored as 125000.
    SetPair(registers_, reg::AvgCoefficient, std::llround(Coefficient() * 100000));
    registers_[reg::ResonanceLevel] = resonanceLevel_;
    registers_[reg::AvgLevel] = ToRegister(sumLevel / count);
    registers_[reg::MinLevel] = minLevel_;
    registers_[reg::MaxLevel] = maxLevel_;
    registers_[reg::MinIndex] = ToRegister(minIndex_);
    registers_[reg::MaxIndex] = ToRegister(maxIndex_);
    registers_[reg::AveragedCount] = static_cast<uint16_t>(samples_.size());
    // std::min keeps the difference from going negative. With no scan points (minimum 65535,
    // maximum 0) the depth is 0.
    registers_[reg::Depth] = static_cast<uint16_t>(maxLevel_ - std::min(minLevel_, maxLevel_));
}

// k is the calibration frequency divided by the mean resonance, plus the table's correction and
// the calibration correction, both read as int16 in units of 1e-5. For example, 2000000 / 1600000
// = 1.25, and corrections of 120 and -20 add 0.001, giving 1.251. With no samples, k is 0. The
// active table is clamped to 1..kTables here only.
double TGenTwoMeter::Coefficient() const {
    double sumKHz = 0;
    for (const TSample& sample : samples_)
        sumKHz += sample.kiloHertz;
    if (samples_.empty() || sumKHz <= 0)
        return 0;
    const double calibrationKHz =
        meter2::PairValue(registers_[reg::CalibrationFreq], registers_[reg::CalibrationFreq + 1]);
    const int table = std::clamp<int>(registers_[reg::ActiveTable], 1, kTables);
    const double correction = static_cast<int16_t>(registers_[static_cast<size_t>(reg::KCorrection(table))]) +
                              static_cast<int16_t>(registers_[reg::CalibrationCorrection]);
    return calibrationKHz / (sumKHz / static_cast<double>(samples_.size())) + correction / 100000;
}

TCalibrationTables TGenTwoMeter::TablesOf(int table) const {
    const std::vector<uint16_t> words = meter2::ImageWords(Table(table));
    // Zero-initialised, so an image shorter than the array leaves trailing zero words.
    TCalibrationTables::Words tableWords{};
    std::copy(words.begin(), words.end(), tableWords.begin());
    return TCalibrationTables(tableWords, 15, false);
}

double TGenTwoMeter::TableMoisture(int table, double k) const {
    // A table outside 1..kTables gives 0. That is what moisture2 gets when the active table is the
    // last one.
    if (table < 1 || table > kTables)
        return 0;
    const double shift = static_cast<int16_t>(registers_[static_cast<size_t>(reg::MoistureShift(table))]) /
                         (meter2::mode::MoisturePrecision(registers_[reg::ModeFlags]) ? 1000.0 : 100.0);
    return TablesOf(table).MoistureAt(MeasuredKelvin(), k) + shift;
}

double TGenTwoMeter::TableCoefficient(int table, double moisture) const {
    if (table < 1 || table > kTables)
        return 0;
    return TablesOf(table).CoefficientAt(MeasuredKelvin(), moisture);
}

// With the precision flag set, 12.5 % is stored as 12500; without it, as 1250.
uint16_t TGenTwoMeter::MoistureCode(double percent) const {
    return ToRegister(percent * (meter2::mode::MoisturePrecision(registers_[reg::ModeFlags]) ? 1000 : 100));
}

void TGenTwoMeter::PublishMoisture() {
    const uint16_t flags = registers_[reg::ModeFlags];
    const int table = registers_[reg::ActiveTable];
    const double k = Coefficient();
    const double moisture1 = TableMoisture(table, k);
    const double moisture2 = TableMoisture(table + 1, k);
    registers_[reg::Moisture1] = MoistureCode(moisture1);
    registers_[reg::Moisture2] = MoistureCode(moisture2);

    const int densitySource = meter2::mode::DensitySource.Get(flags);
    uint16_t oilDensity = 0;
    // Source 1 or 2 takes that input's value as the oil density, source 3 takes the forced value,
    // and 0 leaves it at 0.
    if (densitySource == 1 || densitySource == 2)
        oilDensity = registers_[static_cast<size_t>(reg::Input1Value + densitySource - 1)];
    if (densitySource == 3)
        oilDensity = registers_[reg::ForcedOilDensity];
    registers_[reg::OilDensity] = oilDensity;
    const double water = registers_[reg::WaterDensity];
    auto mixture = [&](double percent) {
        // Mixes linearly by the water share. For example, oil at 850 and water at 1000 with 12.5 %
        // water give 868.75, stored as 869.
        return ToRegister(oilDensity + (water - oilDensity) * percent / 100);
    };
    registers_[reg::MixDensity1] = densitySource == 0 ? 0 : mixture(moisture1);
    registers_[reg::MixDensity2] = densitySource == 0 ? 0 : mixture(moisture2);

    // With density accounting the pair's two tables are weighed by where the density lies
    // between their calibration densities.
    double moisture = moisture1;
    // Skipped for the last table because it has no partner. For example, with table densities 840
    // and 880 and an oil density of 850, the weight is 0.25, so moistures of 10 and 14 blend to
    // 11. The weight is clamped to 0..1, and equal densities leave moisture1.
    if (densitySource != 0 && table < kTables) {
        const double density1 = registers_[static_cast<size_t>(reg::TableDensity(table))];
        const double density2 = registers_[static_cast<size_t>(reg::TableDensity(table + 1))];
        if (density2 != density1) {
            const double weight = std::clamp((oilDensity - density1) / (density2 - density1), 0.0, 1.0);
            moisture = moisture1 + (moisture2 - moisture1) * weight;
        }
    }
    if (!found_ && meter2::mode::NoResonanceAction.Get(flags)) {
        // DefaultMoisture is read in hundredths of a percent and re-coded to the current
        // precision, so 1250 gives 12500 with the precision flag set. The densities above are
        // still published.
        registers_[reg::Moisture] = MoistureCode(registers_[reg::DefaultMoisture] / 100.0);
        return;
    }
    registers_[reg::Moisture] = MoistureCode(moisture);
}

// The mode register's low byte picks the source and its high byte the logic. The next three
// registers after the mode hold level 1, level 2 and the hysteresis. Source 3 compares k × 5000,
// so k = 1.2 gives 6000.
bool TGenTwoMeter::DigitalOutputOn(int output, bool wasOn) const {
    const int base = output == 1 ? reg::Dig1Mode : reg::Dig2Mode;
    const uint16_t mode = registers_[static_cast<size_t>(base)];
    const int source = mode & 0xFF;
    const int logic = mode >> 8;
    double value = 0;
    switch (source) {
        case 0:
            return false;
        case 1:
            return true;
        case 2:
            value = registers_[reg::Moisture];
            break;
        case 3:
            value = std::round(Coefficient() * 5000);
            break;
        case 4:
            value = registers_[reg::Temperature];
            break;
        default:
            return false;
    }
    const double level1 = registers_[static_cast<size_t>(base + 1)];
    const double level2 = registers_[static_cast<size_t>(base + 2)];
    const double hysteresis = registers_[static_cast<size_t>(base + 3)];
    // The hysteresis keeps a state until the value is clearly past the threshold again.
    switch (logic) {
        case 0:
        case 1: {
            const bool wasAbove = logic == 1 ? wasOn : !wasOn;
            const bool above = wasAbove ? value > level1 - hysteresis : value > level1;
            return logic == 1 ? above : !above;
        }
        case 2:
        case 3: {
            const bool wasInside = logic == 2 ? wasOn : !wasOn;
            const double margin = wasInside ? hysteresis : 0;
            const bool inside = value >= level1 - margin && value <= level2 + margin;
            return logic == 2 ? inside : !inside;
        }
        default:
            return false;
    }
}

void TGenTwoMeter::PublishDigitalOutputs() {
    // Each output's previous bit is passed in as wasOn for the hysteresis. Bits other than the two
    // output bits are kept as they are.
    uint16_t state = registers_[reg::DigitalOutputState];
    for (int output = 1; output <= 2; ++output) {
        const uint16_t bit = static_cast<uint16_t>(1 << (output - 1));
        state = DigitalOutputOn(output, (state & bit) != 0) ? (state | bit) : (state & ~bit);
    }
    registers_[reg::DigitalOutputState] = state;
}

}  // namespace zid::metersim
