#pragma once
#include "meter-sim/RegisterFile.h"

/// The limits within which the meter accepts the values a master wrote before a command. Each
/// check reads the written copy of the registers; a command whose values fail keeps the old ones.
namespace zid::metersim {

inline constexpr uint16_t kLowestFrequencyCode = 350;     ///< 35.0 MHz, the synthesizer's floor
inline constexpr uint16_t kHighestFrequencyCode = 11999;  ///< the last code a spectrum holds
inline constexpr uint16_t kLowestTableKelvin = 173;       ///< -100 °C
inline constexpr uint16_t kHighestTableKelvin = 473;      ///< +200 °C
inline constexpr uint16_t kFullMoisture = 10000;          ///< 100 %, moisture code

/// Registers 24..26: start and end within the synthesizer's range, a step of 1..100 codes, and
/// room for one 45-point spectrum chunk between start and end.
bool ScanRangeAcceptable(const TRegisterFile& registers);
/// Registers 22, 23: a frequency within the synthesizer's range, a minimum k of 1..13.
bool CalibrationFreqAcceptable(const TRegisterFile& registers, bool oldFirmware);
/// Table 1..4, its header and first `rows` rows: temperature -100..200 °C, k from 1 on and never
/// falling (rows may repeat the last point), moisture up to 100 %.
bool TableAcceptable(const TRegisterFile& registers, int table, int rows);
/// Registers 27, 28: lower end below upper end, both up to 100 %.
bool CurrentOutputAcceptable(const TRegisterFile& registers);
/// Registers 155..162: peak width 4..60, gain 0 or 1, averaging 1..127, reject limit up to 255.
bool SearchParametersAcceptable(const TRegisterFile& registers);
/// Registers 214..222: two distinct sensor points in rising temperature order within the table
/// temperatures, a modulation code up to 255, a non-zero normalisation constant.
bool HardwareConfigAcceptable(const TRegisterFile& registers);

}  // namespace zid::metersim
