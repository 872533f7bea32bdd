#pragma once
#include <cstdint>

/// Result codes passed to DoError as `resultCode`. Codes 1..250 are the exception
/// code of a MODBUS exception answer (the third byte of that answer).
namespace zid::link {

inline constexpr uint8_t kNoAnswer = 251;             ///< nothing had arrived when the answer time ran out
inline constexpr uint8_t kWrongAnswerLength = 252;    ///< an answer (or request) of the wrong length
inline constexpr uint8_t kCrcError = 253;             ///< CRC error in the answer (or request)
inline constexpr uint8_t kUnsupportedFunction = 254;  ///< slave port: a function it does not answer
inline constexpr uint8_t kStreamLineError = 120;      ///< fast stream: line error
inline constexpr uint8_t kStreamChecksumError = 121;  ///< fast stream: checksum error

/// The MODBUS exception code "illegal data address"; the slave port reports a request outside its
/// register array with it.
inline constexpr uint8_t kIllegalDataAddress = 2;

}  // namespace zid::link
