#pragma once
#include <cstddef>
#include <cstdint>

/// Command codes and constants a first-generation meter and its master share.
namespace zid::meter1 {

/// The meter firmware accepts a calibration selection and the fast stream only after this code has
/// been written into register 20 (`reg::AccessRegister`).
inline constexpr uint16_t kAccessCode = 0x5A3C;

/// Codes written into register 21 (`reg::CommandRegister`); the low byte is the command, the high
/// byte carries the parameter of SetBaud and SetAddress. Qualify the names (`MeterCommand::SetBaud`):
/// several of them are also the names of the protocol object's operations.
enum MeterCommand : uint16_t {
    StartStream = 14,      ///< written together with the access code in register 20
    SetBaud = 15,          ///< high byte: baud index 0..11, plus kBaudOneStopBit
    SetAddress = 16,       ///< high byte: the new MODBUS address
    ScanRange = 19,        ///< applies registers 24..26
    CalibrationFreq = 20,  ///< applies registers 22, 23
    WriteTable1 = 21,      ///< applies the 2N + 1 registers of table 1 (N = register 4)
    WriteTable2 = 22,
    WriteTable3 = 23,
    WriteTable4 = 24,
    CurrentOutput = 25,     ///< applies registers 27, 28
    SearchParameters = 28,  ///< applies registers 155..162
    AddCalibration = 29,
    DryCalibration = 30,     ///< runs for a few seconds; register 21 reads 30 until done
    DeleteCalibration = 31,  ///< deletes the active calibration
    SelectCalibration = 32,  ///< never written to register 21: register 164, then the access code
    EmptyCalibration = 33,   ///< runs for a few seconds; register 21 reads 33 until done
    HardwareConfig = 34,     ///< applies registers 214..222
};

/// Added to the baud index of SetBaud for one stop bit; without it the meter uses two.
inline constexpr uint8_t kBaudOneStopBit = 0x80;
/// Baud indexes 0..kMaxMeterBaudIndex of the port settings' rate table are the meter's rates.
inline constexpr uint8_t kMaxMeterBaudIndex = 11;

/// Fast-stream packet: 0x7F 0xAA, kind, code, falling, reflected, attenuation (16-bit values high
/// byte first), then the sum of bytes 2..10 modulo 256.
inline constexpr size_t kStreamPacketLength = 12;
inline constexpr uint8_t kStreamSync1 = 0x7F;
inline constexpr uint8_t kStreamSync2 = 0xAA;
inline constexpr uint8_t kStreamKindSpectrum = 2;

}  // namespace zid::meter1
