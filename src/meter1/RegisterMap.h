#pragma once
#include <cstdint>

/// Holding registers of a first-generation meter (firmware version 64 and lower): 234 registers,
/// numbered 0 to 233. Units are given where the name does not say them.
namespace zid::meter1::reg {

inline constexpr int kRegisterCount = 234;

inline constexpr int Moisture = 0;     ///< moisture × 100
inline constexpr int Temperature = 1;  ///< kelvin
inline constexpr int ErrorCode = 2;
inline constexpr int FirmwareVersion = 3;   ///< bits 0..9 version, bits 10..15 sub-version + 1
inline constexpr int TablePointCount = 4;   ///< low byte: points per calibration table (≤ 15)
inline constexpr int AvgResonanceFreq = 5;  ///< frequency code (0.1 MHz)
inline constexpr int AvgLevel = 6;          ///< ADC count
inline constexpr int Coefficient = 7;       ///< k × 100 (version ≤ 8) or × 5000 (9..100)
inline constexpr int MinLevel = 10;
inline constexpr int MaxLevel = 11;
inline constexpr int MinFreq = 12;  ///< frequency code
inline constexpr int MaxFreq = 13;  ///< frequency code
inline constexpr int ResonanceFreq = 14;
inline constexpr int ResonanceLevel = 15;
inline constexpr int AveragedCount = 16;
inline constexpr int Depth = 17;
inline constexpr int AccessRegister = 20;
inline constexpr int CommandRegister = 21;
inline constexpr int CalibrationFreq = 22;     ///< frequency code
inline constexpr int MinCoefficient = 23;      ///< k × 100 (versions 1..8) or × 5000 (9..100)
inline constexpr int ScanStart = 24;           ///< frequency code
inline constexpr int ScanEnd = 25;             ///< frequency code
inline constexpr int ScanStep = 26;            ///< in frequency codes
inline constexpr int CurrentMinMoisture = 27;  ///< moisture × 100
inline constexpr int CurrentMaxMoisture = 28;  ///< moisture × 100
inline constexpr int MeterAddress = 29;

/// Calibration table t (1..4) occupies 31t .. 31t + 30: header (temperature in kelvin), then for
/// point i = 1..15 word 2i − 1 the k code and word 2i the moisture code.
inline constexpr int TableWords = 31;
inline constexpr int TableMaxPoints = 15;
constexpr int TableStart(int table) {
    return 31 * table;
}

inline constexpr int NonHorizontality = 155;
inline constexpr int MinDepth = 156;
inline constexpr int PeakWidth = 157;  ///< 4..60
inline constexpr int SearchAlgorithm = 158;
inline constexpr int Amplification = 159;  ///< 0 or 1
inline constexpr int FreqAveraging = 160;  ///< up to 127
inline constexpr int AllowedJump = 161;
inline constexpr int RejectLimit = 162;  ///< 0..255
inline constexpr int CalibrationCount = 163;
inline constexpr int ActiveCalibration = 164;
inline constexpr int CorrectionCoefficient = 165;  ///< signed: × 5000 (version ≤ 33) or × 100000
inline constexpr int CurrentTable = 166;
inline constexpr int SpectrumChannel = 167;  ///< 1..3 asked, 0 released; meter answers 80 + channel
inline constexpr int SpectrumStart = 168;    ///< frequency code of the first of 45 points
inline constexpr int SpectrumValues = 169;   ///< 169..213
inline constexpr int SpectrumChunk = 45;
inline constexpr int TempAtAdcMin = 214;  ///< kelvin
inline constexpr int TempAdcMin = 215;
inline constexpr int TempAtAdcMax = 216;  ///< kelvin
inline constexpr int TempAdcMax = 217;
inline constexpr int HardwareFlags = 218;
inline constexpr int ModulationCode = 219;  ///< 0..255
inline constexpr int NormalizationConst = 220;
inline constexpr int SerialNumber = 221;
inline constexpr int ForcedCorrection = 222;     ///< encoding of CorrectionCoefficient
inline constexpr int ResonanceFreqKHz = 225;     ///< 225 high word, 226 low word, signed kHz
inline constexpr int AvgResonanceFreqKHz = 227;  ///< 227:228, signed kHz
inline constexpr int Coefficient32 = 229;        ///< 229:230, signed k × 100000 (version above 34)
inline constexpr int TemperatureX10 = 231;       ///< 0.1 K
inline constexpr int TemperatureCode = 232;

/// Blocks as the exchange cycle reads them.
inline constexpr int MeasurementBlockStart = 0, MeasurementBlockCount = 22;
inline constexpr int ScanBlockStart = 22, ScanBlockCount = 9;
inline constexpr int AlgorithmBlockStart = 155, AlgorithmBlockCount = 12;
inline constexpr int SpectrumWindowStart = 167, SpectrumWindowCount = 47;
inline constexpr int ConfigurationBlockStart = 214, ConfigurationBlockCount = 20;

/// HardwareFlags bits.
inline constexpr uint16_t HwSynthesizerAd9910 = 1 << 0;
inline constexpr uint16_t HwExtraLowFrequency = 1 << 1;
inline constexpr uint16_t HwMeasuringAdcAds8328 = 1 << 2;
inline constexpr int HwTemperatureAdcShift = 4;  ///< bits 4..5: 0 AD7887, 1 ADS8328, 2 AD7705, 3 MAX31856
inline constexpr uint16_t HwSignalBit6 = 1 << 6;
inline constexpr uint16_t HwSignalBit7 = 1 << 7;
inline constexpr uint16_t HwHorizontalInterpolation = 1 << 8;
inline constexpr uint16_t HwInvertedSignal = 1 << 9;

}  // namespace zid::meter1::reg
