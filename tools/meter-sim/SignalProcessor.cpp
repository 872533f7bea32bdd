/*
 * Turns one sweep into register values: Measure seeds a new sweep from the physics and scans the
 * applied scan range for the attenuation's extremes. It takes the resonance (the true one with
 * noise when it lies inside the range, otherwise the deepest scanned code), adds it to a moving
 * average, and publishes the spectrum results, then k, moisture and temperature. Publish can also
 * run alone after a command, reusing the stored average and temperature. Every result goes through
 * TRegisterFile::Set, so both register copies take it.
 */
#include "meter-sim/SignalProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zid::metersim {

namespace reg = meter1::reg;

namespace {

constexpr double kResonanceNoiseKilohertz = 3.0;
constexpr double kTemperatureNoiseKelvin = 0.02;

// Rounds to the nearest integer and clamps to 0..65535: negative values give 0, too large ones
// 65535.
uint16_t ToRegister(double value) {
    return static_cast<uint16_t>(
        std::clamp<long>(std::lround(value), 0, std::numeric_limits<uint16_t>::max()));
}

// The clamp happens in double before the cast, because converting an out-of-range double to
// int32_t is undefined.
int32_t ToPair(double value) {
    return static_cast<int32_t>(std::clamp<double>(std::round(value), std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

}  // namespace

TSignalProcessor::TSignalProcessor(TRegisterFile& registers, TMeterPhysics& physics, TFirmware firmware)
    : registers_(registers), physics_(physics), firmware_(firmware) {}

void TSignalProcessor::Measure() {
    // This draw and the Gaussian draws below share the one seeded generator, so their order is
    // part of what lets a run repeat.
    sweep_.Set(physics_.ResonanceMHz(), physics_.Moisture(), physics_.NextSeed());
    const TExtremes extremes = ScanExtremes();
    // Frequency codes are 0.1 MHz: a resonance of 812.5 MHz is code 8125, compared with the
    // applied scan limits.
    const double resonanceCode = physics_.ResonanceMHz() * 10;
    found_ = resonanceCode >= registers_.Applied(reg::ScanStart) &&
             resonanceCode <= registers_.Applied(reg::ScanEnd);
    // Out of the scan range the minimum search settles on the deepest point it sees.
    resonanceKilohertz_ =
        found_ ? physics_.ResonanceMHz() * 1000 + physics_.Gaussian() * kResonanceNoiseKilohertz
               : extremes.minCode * 100.0;
    AddSample(resonanceKilohertz_);
    temperatureX10_ = static_cast<int>(
        std::lround((physics_.Temperature() + physics_.Gaussian() * kTemperatureNoiseKelvin) * 10));
    PublishSpectrumResults(extremes);
    Publish();
}

TSignalProcessor::TExtremes TSignalProcessor::ScanExtremes() const {
    TExtremes extremes;
    const int start = registers_.Applied(reg::ScanStart);
    const int end = registers_.Applied(reg::ScanEnd);
    // A step of at least 1 keeps a zero step register from looping forever.
    const int step = std::max<int>(registers_.Applied(reg::ScanStep), 1);
    for (int code = start; code <= end; code += step) {
        const uint16_t level = sweep_.Value(TResonatorSweep::kAttenuation, code);
        // Strict comparisons keep the first code of equal levels; the first scanned point sets
        // both extremes, since levels never exceed 4095.
        if (level < extremes.minLevel)
            extremes = {level, extremes.maxLevel, code, extremes.maxCode};
        if (level > extremes.maxLevel)
            extremes = {extremes.minLevel, level, extremes.minCode, code};
    }
    return extremes;
}

void TSignalProcessor::AddSample(double kilohertz) {
    const uint16_t level =
        sweep_.Value(TResonatorSweep::kAttenuation, static_cast<int>(std::lround(kilohertz / 100)));
    samples_.push_back({kilohertz, level});
    // The window is FreqAveraging clamped to 1..127; lowering it drops the oldest samples at the
    // next measurement.
    const size_t window = std::clamp<size_t>(registers_.Applied(reg::FreqAveraging), 1, 127);
    while (samples_.size() > window)
        samples_.pop_front();
}

double TSignalProcessor::AveragedKilohertz() const {
    double sum = 0;
    for (const TSample& sample : samples_)
        sum += sample.kilohertz;
    // No samples yet gives 0, which UncorrectedCoefficient treats as no k.
    return samples_.empty() ? 0 : sum / static_cast<double>(samples_.size());
}

uint16_t TSignalProcessor::AveragedLevel() const {
    double sum = 0;
    for (const TSample& sample : samples_)
        sum += sample.level;
    return samples_.empty() ? 0 : ToRegister(sum / static_cast<double>(samples_.size()));
}

void TSignalProcessor::PublishSpectrumResults(const TExtremes& extremes) {
    // kHz back to a 0.1 MHz code: 812345 kHz gives 8123.
    const uint16_t resonanceCode = ToRegister(resonanceKilohertz_ / 100);
    registers_.Set(reg::ErrorCode, found_ ? 0 : 1);
    registers_.Set(reg::MinLevel, extremes.minLevel);
    registers_.Set(reg::MaxLevel, extremes.maxLevel);
    registers_.Set(reg::MinFreq, static_cast<uint16_t>(extremes.minCode));
    registers_.Set(reg::MaxFreq, static_cast<uint16_t>(extremes.maxCode));
    registers_.Set(reg::ResonanceFreq, resonanceCode);
    registers_.Set(reg::ResonanceLevel, sweep_.Value(TResonatorSweep::kAttenuation, resonanceCode));
    registers_.Set(reg::Depth, static_cast<uint16_t>(extremes.maxLevel - extremes.minLevel));
    registers_.Set(reg::AveragedCount, static_cast<uint16_t>(samples_.size()));
    registers_.Set(reg::AvgResonanceFreq, ToRegister(AveragedKilohertz() / 100));
    registers_.Set(reg::AvgLevel, AveragedLevel());
    registers_.SetPair(reg::ResonanceFreqKHz, ToPair(resonanceKilohertz_));
    registers_.SetPair(reg::AvgResonanceFreqKHz, ToPair(AveragedKilohertz()));
}

double TSignalProcessor::UncorrectedCoefficient() const {
    const double averaged = AveragedKilohertz();
    // k is the calibration frequency (code × 100 = kHz) over the averaged resonance: code 10000
    // over 812500 kHz gives about 1.2308.
    return averaged > 0 ? registers_.Applied(reg::CalibrationFreq) * 100.0 / averaged : 0;
}

TCalibrationTables TSignalProcessor::ActiveTables() const {
    TCalibrationTables::Words words{};
    // Copies the words from the first table's register on, and passes the point count from the low
    // byte of its register.
    std::copy_n(registers_.AppliedData() + reg::TableStart(1), words.size(), words.begin());
    return TCalibrationTables(words, registers_.Applied(reg::TablePointCount) & 0xFF,
                              firmware_.OldCoefficients());
}

void TSignalProcessor::Publish() {
    // Read as signed 16-bit, so 0xFFFF is -1 before division by the firmware's correction scale.
    const auto correction = static_cast<int16_t>(registers_.Applied(reg::CorrectionCoefficient));
    // The meter computes in steps of 0.00001 of k, the resolution of its coefficient pair.
    const double k =
        std::round((UncorrectedCoefficient() + correction / firmware_.CorrectionScale()) * 100000) / 100000;
    const TCalibrationTables tables = ActiveTables();
    registers_.Set(reg::Coefficient, ToRegister(k * firmware_.CoefficientScale()));
    // Firmware without the coefficient pair gets 0 in both words.
    registers_.SetPair(reg::Coefficient32, firmware_.HasCoefficientPair() ? ToPair(k * 100000) : 0);
    // Moisture in hundredths of a percent: 12.5 % is written as 1250.
    registers_.Set(reg::Moisture, ToRegister(tables.MoistureAt(MeasuredTemperature(), k) * 100));
    registers_.Set(reg::CurrentTable, static_cast<uint16_t>(tables.TableInUse(MeasuredTemperature())));
    PublishTemperature();
}

void TSignalProcessor::PublishTemperature() {
    registers_.Set(reg::Temperature, ToRegister(MeasuredTemperature()));
    registers_.Set(reg::TemperatureX10, ToRegister(temperatureX10_));
    // The raw sensor code follows the two-point sensor calibration of registers 214..217.
    const double lowKelvin = registers_.Applied(reg::TempAtAdcMin);
    const double highKelvin = registers_.Applied(reg::TempAtAdcMax);
    const double lowCode = registers_.Applied(reg::TempAdcMin);
    const double highCode = registers_.Applied(reg::TempAdcMax);
    // Without a rising two-point calibration the raw code is not written and keeps its last value;
    // this also avoids a division by zero.
    if (highKelvin <= lowKelvin)
        return;
    const double code =
        lowCode + (MeasuredTemperature() - lowKelvin) * (highCode - lowCode) / (highKelvin - lowKelvin);
    registers_.Set(reg::TemperatureCode, ToRegister(code));
}

}  // namespace zid::metersim
