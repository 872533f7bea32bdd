/*
 * Checks the pending register values, written but not yet applied, that a meter command would take
 * over. Each check returns false at the first value outside its range, and the caller then applies
 * nothing. Every function reads only Pending, so the applied copy is never changed by a check.
 */
#include "meter-sim/CommandLimits.h"

namespace zid::metersim {

namespace reg = meter1::reg;

namespace {

// value is promoted to int, so limits are compared without unsigned wrap-around.
bool Within(uint16_t value, int low, int high) {
    return value >= low && value <= high;
}

bool FrequencyAcceptable(uint16_t code) {
    return Within(code, kLowestFrequencyCode, kHighestFrequencyCode);
}

bool KelvinAcceptable(uint16_t kelvin) {
    return Within(kelvin, kLowestTableKelvin, kHighestTableKelvin);
}

}  // namespace

bool ScanRangeAcceptable(const TRegisterFile& registers) {
    const uint16_t start = registers.Pending(reg::ScanStart);
    const uint16_t end = registers.Pending(reg::ScanEnd);
    const uint16_t step = registers.Pending(reg::ScanStep);
    if (!FrequencyAcceptable(start) || !FrequencyAcceptable(end) || !Within(step, 1, 100))
        return false;
    // With start 8500 and step 10, a 45-point chunk needs end at least 8500 + 45 × 10 = 8950; an
    // end equal to the start is rejected.
    return end > start && end - start >= reg::SpectrumChunk * step;
}

bool CalibrationFreqAcceptable(const TRegisterFile& registers, bool oldFirmware) {
    // A minimum k of 1..13 is 100..1300 as a code for old firmware and 5000..65000 otherwise;
    // 65000 still fits a 16-bit register.
    const int kScale = oldFirmware ? 100 : 5000;
    return FrequencyAcceptable(registers.Pending(reg::CalibrationFreq)) &&
           Within(registers.Pending(reg::MinCoefficient), kScale, 13 * kScale);
}

bool TableAcceptable(const TRegisterFile& registers, int table, int rows) {
    const int base = reg::TableStart(table);
    if (!KelvinAcceptable(registers.Pending(base)))
        return false;
    // A k code below 100 is below k = 1 in either scale.
    uint16_t previousK = 100;
    for (int row = 1; row <= rows; ++row) {
        const uint16_t k = registers.Pending(base + 2 * row - 1);
        // Only a falling k code fails, so repeated rows pass. The moisture code at the even offset
        // must not exceed 10000.
        if (k < previousK || registers.Pending(base + 2 * row) > kFullMoisture)
            return false;
        previousK = k;
    }
    return true;
}

bool CurrentOutputAcceptable(const TRegisterFile& registers) {
    const uint16_t low = registers.Pending(reg::CurrentMinMoisture);
    const uint16_t high = registers.Pending(reg::CurrentMaxMoisture);
    // An equal lower and upper end is rejected as well.
    return low < high && high <= kFullMoisture;
}

bool SearchParametersAcceptable(const TRegisterFile& registers) {
    return Within(registers.Pending(reg::PeakWidth), 4, 60) &&
           Within(registers.Pending(reg::Amplification), 0, 1) &&
           Within(registers.Pending(reg::FreqAveraging), 1, 127) &&
           Within(registers.Pending(reg::RejectLimit), 0, 255);
}

bool HardwareConfigAcceptable(const TRegisterFile& registers) {
    const uint16_t lowKelvin = registers.Pending(reg::TempAtAdcMin);
    const uint16_t highKelvin = registers.Pending(reg::TempAtAdcMax);
    // Equal ADC readings at both sensor points, or a zero normalisation constant, fail the whole
    // command.
    return KelvinAcceptable(lowKelvin) && KelvinAcceptable(highKelvin) && lowKelvin < highKelvin &&
           registers.Pending(reg::TempAdcMin) != registers.Pending(reg::TempAdcMax) &&
           registers.Pending(reg::ModulationCode) <= 255 && registers.Pending(reg::NormalizationConst) != 0;
}

}  // namespace zid::metersim
