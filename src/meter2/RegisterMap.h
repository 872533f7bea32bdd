#pragma once
#include <array>
#include <cstdint>

/// Holding registers of a second-generation meter (firmware version 65 and higher): an image of
/// 961 registers, numbered 0 to 960. Units are given where the name does not say them.
namespace zid::meter2::reg {

inline constexpr int kRegisterCount = 961;

// Measurement block.
inline constexpr int Moisture = 0;  ///< moisture code
inline constexpr int ErrorCode = 2;
inline constexpr int FirmwareVersion = 3;  ///< bits 0..9 version, bits 10..15 sub-version + 1
inline constexpr int TableCount = 4;       ///< calibration tables stored, 1..56
inline constexpr int SerialNumber = 5;
inline constexpr int AvgCoefficient = 6;    ///< 6:7 coefficient pair
inline constexpr int AvgResonanceFreq = 8;  ///< 8:9 frequency pair (kHz)
inline constexpr int ResonanceFreq = 10;    ///< 10:11 frequency pair (kHz)
inline constexpr int ResonanceLevel = 12;
inline constexpr int AvgLevel = 13;
inline constexpr int MinLevel = 14;
inline constexpr int MaxLevel = 15;
inline constexpr int MinIndex = 16;  ///< scan point of the lowest level
inline constexpr int MaxIndex = 17;  ///< scan point of the highest level
inline constexpr int AveragedCount = 18;
inline constexpr int Depth = 19;
inline constexpr int Temperature = 20;  ///< temperature code
inline constexpr int TemperatureAdc = 21;
inline constexpr int Input1Value = 22;  ///< × 0.1
inline constexpr int Input2Value = 23;  ///< × 0.1
inline constexpr int Input1Adc = 24;
inline constexpr int Input2Adc = 25;
inline constexpr int MixDensity1 = 29;            ///< density code
inline constexpr int MixDensity2 = 30;            ///< density code
inline constexpr int OilDensity = 31;             ///< density code
inline constexpr int CalibrationCorrection = 32;  ///< correction code
inline constexpr int ActiveTable = 33;            ///< 1..56
inline constexpr int DigitalOutputState = 40;     ///< bit 0 output 1 on, bit 1 output 2 on
inline constexpr int InternalTemperature = 41;    ///< temperature code
inline constexpr int Moisture1 = 42;              ///< moisture code, first table of the pair
inline constexpr int Moisture2 = 43;              ///< moisture code, second table of the pair

// Command registers, always written together.
inline constexpr int CommandCode = 165;
inline constexpr int CommandArg1 = 166;
inline constexpr int CommandArg2 = 167;

// Setup block.
inline constexpr int ScanStartIndex = 261;  ///< scan bottom = value × ScanStep kHz
inline constexpr int ScanStepCount = 262;   ///< the spectrum has value + 1 points
inline constexpr int ScanStep = 263;        ///< kHz
inline constexpr int DigitizeDelay = 264;   ///< 0.1 ms, 0..100
inline constexpr int Amplification = 265;   ///< 0..1
inline constexpr int OutputPower = 266;     ///< 0..255
inline constexpr int NormalizationConst = 267;
inline constexpr int SearchAlgorithm = 268;  ///< 0..20
inline constexpr int NonHorizontality = 269;
inline constexpr int MinDepth = 270;
inline constexpr int PeakWidth = 271;        ///< signed, -1..60 scan points
inline constexpr int ModulationCode = 272;   ///< 0..255
inline constexpr int AverageCount = 273;     ///< 1..127
inline constexpr int AllowedJump = 274;      ///< kHz, 10..1000
inline constexpr int AllowedOutliers = 275;  ///< 1..10
inline constexpr int TempAtAdcMin = 276;     ///< temperature code
inline constexpr int TempAdcMin = 277;
inline constexpr int TempAtAdcMax = 278;  ///< temperature code
inline constexpr int TempAdcMax = 279;
inline constexpr int In1MinValue = 280;  ///< × 0.1
inline constexpr int In1MinAdc = 281;
inline constexpr int In1MaxValue = 282;  ///< × 0.1
inline constexpr int In1MaxAdc = 283;
inline constexpr int In2MinValue = 284;
inline constexpr int In2MinAdc = 285;
inline constexpr int In2MaxValue = 286;
inline constexpr int In2MaxAdc = 287;
inline constexpr int ModeFlags = 290;
inline constexpr int CalibrationFreq = 292;    ///< 292:293 frequency pair (kHz)
inline constexpr int ForcedOilDensity = 294;   ///< density code
inline constexpr int ForcedTemperature = 295;  ///< temperature code
inline constexpr int Out1Mode = 296;           ///< bits 0..3 source, bits 8..15 signal type
inline constexpr int Out1FixedCode = 297;
inline constexpr int Out1Min = 298;
inline constexpr int Out1Max = 299;
inline constexpr int Out2Mode = 300;
inline constexpr int Out2FixedCode = 301;
inline constexpr int Out2Min = 302;
inline constexpr int Out2Max = 303;
inline constexpr int Dig1Mode = 304;  ///< low byte source, high byte logic
inline constexpr int Dig1Level1 = 305;
inline constexpr int Dig1Level2 = 306;
inline constexpr int Dig1Hysteresis = 307;
inline constexpr int Dig2Mode = 308;
inline constexpr int Dig2Level1 = 309;
inline constexpr int Dig2Level2 = 310;
inline constexpr int Dig2Hysteresis = 311;
inline constexpr int WaterDensity = 312;     ///< density code
inline constexpr int DefaultMoisture = 313;  ///< moisture code in 0.01 % whatever the precision flag

// Per-table registers, table t = 1..56.
inline constexpr int kMaxTables = 56;
constexpr int KCorrection(int table) {
    return 349 + table;  ///< correction code
}
constexpr int TableDensity(int table) {
    return 405 + table;  ///< density code
}
constexpr int MoistureShift(int table) {
    return 461 + table;  ///< signed moisture code
}
constexpr int TableChecksum(int table) {
    return 895 + table;
}

/// A block the manager always reads whole with function 3.
struct TBlock {
    uint16_t first;
    uint16_t count;
    constexpr int Last() const { return first + count - 1; }
    constexpr bool Contains(int index) const { return index >= first && index < first + count; }
};

inline constexpr TBlock MeasurementBlock{0, 44};
inline constexpr TBlock SetupBlock{256, 59};
inline constexpr TBlock TableCorrectionsBlock{350, 112};  ///< k corrections and densities
inline constexpr TBlock MoistureShiftBlock{462, 56};
inline constexpr TBlock TableChecksumBlock{896, 56};
inline constexpr std::array<TBlock, 5> ReadBlocks = {MeasurementBlock, SetupBlock, TableCorrectionsBlock,
                                                     MoistureShiftBlock, TableChecksumBlock};

}  // namespace zid::meter2::reg

namespace zid::meter2 {

/// Codes of the command register (165); arguments go to 166 and 167.
namespace cmd {
inline constexpr uint16_t Commit = 1;           ///< take over scan range, link and loaded settings
inline constexpr uint16_t CalibrateEmpty = 2;   ///< empty-resonator calibration
inline constexpr uint16_t EraseTables = 3;      ///< erase every calibration table
inline constexpr uint16_t BackupSettings = 7;   ///< keep the settings as the backup
inline constexpr uint16_t RestoreDefaults = 8;  ///< settings back from the backup
inline constexpr uint16_t CalibrateDry = 9;     ///< dry-substance calibration
inline constexpr uint16_t SetLink = 10;         ///< arg 1 new address, arg 2 baud rate index 0..11
}  // namespace cmd

/// Highest baud rate index a meter takes with the link command (115200 baud).
inline constexpr uint16_t kMaxMeterBaudIndex = 11;

/// Vendor function codes of the meter.
inline constexpr uint8_t kWriteTableFunction = 0x41;
inline constexpr uint8_t kReadTableFunction = 0x44;
inline constexpr uint8_t kSpectrumChunkFunction = 0x47;

/// Most points in one spectrum chunk: 3 × 41 registers make a 255-byte frame.
inline constexpr int kMaxChunkPoints = 41;

}  // namespace zid::meter2
