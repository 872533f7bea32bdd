#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "link/ModbusFrame.h"
#include "meter2/TableImage.h"

/// The second-generation meter's frames as pure functions: the vendor requests (0x41 write a
/// table, 0x44 read a table, 0x47 next spectrum chunk), the meter's replies to them, and the
/// judgement of a reply. Functions 3 and 16 are built by link/ModbusFrame.h. TMODBUS2 and
/// TZidurivaComm2 use these, and so do the simulator, the fuzzers and the benchmark.
namespace zid::meter2 {

/// The largest reply the frame buffer takes; a longer one is judged wrong as a whole.
inline constexpr size_t kMaxReplyLength = 255;
/// Shorter replies are wrong, but for an exception reply and the reply to a read of one register.
inline constexpr size_t kMinReplyLength = 8;
/// Bytes of a table write request and of a table read reply.
inline constexpr size_t kTableFrameLength = kTableImageSize + 6;

/// address, 0x41, 0, table, the 248 image bytes, CRC: 254 bytes.
size_t BuildTableWriteRequest(link::RtuFrame frame, uint8_t address, uint8_t table,
                              std::span<const uint8_t, kTableImageSize> image);
/// address, 0x44, 0, table, 0, 0, CRC: 8 bytes.
size_t BuildTableReadRequest(link::RtuFrame frame, uint8_t address, uint8_t table);
/// address, 0x47, 0, 0, 0, 0, CRC: 8 bytes.
size_t BuildSpectrumRequest(link::RtuFrame frame, uint8_t address);

/// The meter's replies. address, 0x41, 0, table, value, CRC.
std::vector<uint8_t> TableWriteReply(uint8_t address, uint8_t table, uint16_t value);
/// address, 0x44, 0, table, the 248 image bytes, CRC.
std::vector<uint8_t> TableReadReply(uint8_t address, uint8_t table,
                                    std::span<const uint8_t, kTableImageSize> image);
/// address, 0x47, first index, step, n, then channels 1..3 of each point, CRC; at most 41 points.
struct TChunkPoint {
    uint16_t channel[3];
};
std::vector<uint8_t> SpectrumReply(uint8_t address, uint16_t firstIndex, uint16_t step,
                                   std::span<const TChunkPoint> points);

/// What a reply to the request in flight amounts to.
struct TReplyCheck {
    enum class Kind : uint8_t { Error, Accept };
    Kind kind = Kind::Error;
    uint8_t code = 0;  ///< for Error: 252, 253 or the meter's exception code

    bool operator==(const TReplyCheck&) const = default;
};

/// Judges `length` bytes (the whole reply, however long) as the reply to a request of `function`
/// that asked for `count` registers (function 3). A 5-byte exception reply with a good CRC gives
/// its exception code; otherwise under 8 bytes (but for the 7-byte reply to a read of one
/// register) or over 255 bytes 252; bad CRC 253; bit 7 set in the function byte the exception
/// code; another function 253; a function-3 reply whose byte count or length disagrees with the
/// count asked for 252; a 0x44 reply that is not 254 bytes or names a table above 56, a 0x47
/// reply announcing more than 41 points or carrying other than its points 252. Anything else is
/// accepted.
TReplyCheck CheckReply(uint8_t function, uint16_t count, const uint8_t* frame, size_t length);

/// The length a complete reply to `function` has, judged from its first `length` bytes: a
/// function-3 reply 5 + 2 × count, 16 and 0x41 8, 0x44 254, 0x47 9 + 6 × n once its count byte is
/// there (7, its header, until then); an exception reply 5 once its function byte shows it
/// (link::CompleteAnswerLength). 0 for another function: only the line's silence ends its reply.
size_t ExpectedReplyLength(uint8_t function, uint16_t count, const uint8_t* frame, size_t length);

/// The parts of an accepted 0x47 reply.
struct TChunkHeader {
    uint16_t firstIndex;
    uint16_t step;
    uint8_t count;
};
TChunkHeader ChunkHeader(const uint8_t* frame);

/// The 16-bit number of two bytes, high byte first.
inline uint16_t WordAt(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

}  // namespace zid::meter2
