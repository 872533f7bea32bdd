#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// MODBUS RTU frames as pure functions: building requests, judging answers, answering requests.
/// No device, no clock: TMODBUS and TMODBUSSlave use them, and so do the fuzzers and benchmarks.
namespace zid::link {

/// A dynamic array of unsigned 16-bit register values.
using TArrayOfRegisters = std::vector<uint16_t>;

/// The largest MODBUS RTU frame, and the size of every frame buffer here.
inline constexpr size_t kRtuFrameSize = 256;
using RtuFrame = std::span<uint8_t, kRtuFrameSize>;

/// Most registers in one answer to function 3 (2 × 125 + 5 bytes fit in a frame).
inline constexpr size_t kMaxReadCount = 125;
/// Most registers in one function 16 request (9 + 2 × 123 bytes fit in a frame).
inline constexpr size_t kMaxWriteCount = 123;

/// Read holding registers (function 3): 8 bytes into `frame`; returns 8.
size_t BuildReadRequest(RtuFrame frame, uint8_t address, uint16_t start, uint16_t count);
/// The exact length of a correct answer to a read of `count` registers: 2 × count + 5. Counts
/// that no frame can answer saturate at 0xFFFF, so no answer ever matches them.
uint16_t ReadAnswerLength(uint16_t count);
/// Write multiple registers (function 16) for `values`; returns the bytes to send (byte count
/// + 9). The quantity field is values.size(); a list longer than kMaxWriteCount puts only its
/// first kMaxWriteCount values in the frame (the meter then answers with an exception).
size_t BuildWriteRequest(RtuFrame frame, uint8_t address, uint16_t start, std::span<const uint16_t> values);

/// The outcome of an answer to the request last sent (steps 3-7 of the answer handling).
struct AnswerResult {
    enum class Kind : uint8_t { Error, RegistersRead, RegistersWritten };
    Kind kind = Kind::Error;
    uint8_t resultCode = 0;  ///< for Error: a code of ModbusResult.h or the meter's exception code

    bool operator==(const AnswerResult&) const = default;
};

/// Judges `length` received bytes as the answer to a request with `functionCode` and
/// `expectedLength`. Only exact length and CRC count; address and byte count are never checked.
/// A function code other than 3 and 16 gives Error with kUnsupportedFunction.
AnswerResult CheckAnswer(uint8_t functionCode, uint16_t expectedLength, const uint8_t* frame, size_t length);
/// The length of a complete answer to the request last sent, judged from its first `received`
/// bytes: `expectedLength`, or 5 as soon as the function byte shows an exception answer (its top
/// bit set). A master takes the answer once this many bytes are in and the line is quiet.
size_t CompleteAnswerLength(uint16_t expectedLength, const uint8_t* frame, size_t received);
/// The exact length of a correct answer to `request`: 2 × count + 5 for function 3, 8 for
/// function 16, the request's own length for function 8 (an echo); 0 when the request does not
/// tell (too short, or another function): then only the line's silence ends the answer.
uint16_t ExpectedAnswerLength(const uint8_t* request, size_t length);
/// Copies the values of a good function 3 answer (high byte first from byte 3 on) into `values`,
/// never more than the answer holds; returns how many were copied.
size_t CopyAnswerRegisters(const uint8_t* frame, size_t length, std::span<uint16_t> values);

/// What the slave port does with a frame.
struct SlaveAction {
    enum class Kind : uint8_t { Ignore, Error, Handle, Reply };
    Kind kind = Kind::Ignore;
    uint8_t functionCode = 0;  ///< for Error
    uint8_t resultCode = 0;    ///< for Error
    size_t replyLength = 0;    ///< for Reply: the first replyLength bytes of the frame are the answer

    bool operator==(const SlaveAction&) const = default;
};

/// Step 5 of the poll tick: under 8 bytes Error(0, 252); bad CRC Error(0, 253); another address
/// Ignore; else Handle.
SlaveAction CheckRequest(const uint8_t* frame, size_t length, uint8_t address);
/// HandleRequest on a checked request of at least 8 bytes, answering in place in `frame`:
/// function 3 Reply with the registers, function 8 Reply with the first 8 bytes unchanged, other
/// functions Error(0, 254). A read past `registers` or of more than 125 registers is never
/// answered and never reads outside the array: Error(3, 2), illegal data address.
SlaveAction AnswerRequest(RtuFrame frame, std::span<const uint16_t> registers);
/// Both in turn, as the poll tick applies them to a complete frame of `length` bytes.
SlaveAction ProcessRequest(RtuFrame frame, size_t length, uint8_t address,
                           std::span<const uint16_t> registers);

}  // namespace zid::link
