/*
 * Builds the meter's vendor requests into a caller's frame buffer, builds the meter's replies to
 * them as byte vectors, and judges or sizes an incoming reply. Request builders write into
 * link::RtuFrame and return the byte count to send. Reply builders append words high byte first
 * and finish with WithCrc. CheckReply runs general checks first (null, length, exception form,
 * CRC, function byte), then one length check per function. ExpectedReplyLength gives the length at
 * which a reply counts as complete and hands the final decision to link::CompleteAnswerLength.
 */
#include "meter2/Modbus2Frame.h"

#include <algorithm>

#include "link/ModbusCrc.h"
#include "link/ModbusResult.h"
#include "meter2/RegisterMap.h"

namespace zid::meter2 {

namespace {

constexpr uint8_t kExceptionBit = 0x80;
constexpr size_t kExceptionLength = 5;    // address, function | 0x80, code, CRC
constexpr size_t kChunkHeaderLength = 7;  // address, function, first index, step, n

void AppendWord(std::vector<uint8_t>& frame, uint16_t value) {
    frame.push_back(static_cast<uint8_t>(value >> 8));
    frame.push_back(static_cast<uint8_t>(value & 0xFF));
}

// Takes the frame by value and grows it by two so AppendCrc has room for the CRC of the first
// `length` bytes. A 6-byte table write reply becomes 8 bytes.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
    const size_t length = frame.size();
    frame.resize(length + 2);
    link::AppendCrc(frame.data(), length);
    return frame;
}

// Table read and spectrum requests share this 6-byte layout and differ only in function and byte
// 3. The CRC follows the six bytes, giving 8 in all.
size_t ShortRequest(link::RtuFrame frame, uint8_t address, uint8_t function, uint8_t table) {
    frame[0] = address;
    frame[1] = function;
    frame[2] = 0;
    frame[3] = table;
    frame[4] = 0;
    frame[5] = 0;
    link::AppendCrc(frame.data(), 6);
    return 8;
}

TReplyCheck Wrong(uint8_t code) {
    return {TReplyCheck::Kind::Error, code};
}

// Header, three 2-byte channel words per point, CRC. With 41 points this is 7 + 246 + 2 = 255,
// exactly kMaxReplyLength.
size_t ChunkLength(size_t points) {
    return kChunkHeaderLength + 6 * points + 2;
}

}  // namespace

size_t BuildTableWriteRequest(link::RtuFrame frame, uint8_t address, uint8_t table,
                              std::span<const uint8_t, kTableImageSize> image) {
    frame[0] = address;
    frame[1] = kWriteTableFunction;
    frame[2] = 0;
    frame[3] = table;
    // The image follows the 4 header bytes. The CRC covers 4 + 248 = 252 bytes, so 254 bytes are
    // sent.
    std::copy(image.begin(), image.end(), frame.begin() + 4);
    link::AppendCrc(frame.data(), 4 + kTableImageSize);
    return kTableFrameLength;
}

size_t BuildTableReadRequest(link::RtuFrame frame, uint8_t address, uint8_t table) {
    return ShortRequest(frame, address, kReadTableFunction, table);
}

size_t BuildSpectrumRequest(link::RtuFrame frame, uint8_t address) {
    return ShortRequest(frame, address, kSpectrumChunkFunction, 0);
}

std::vector<uint8_t> TableWriteReply(uint8_t address, uint8_t table, uint16_t value) {
    std::vector<uint8_t> frame = {address, kWriteTableFunction, 0, table};
    AppendWord(frame, value);
    return WithCrc(std::move(frame));
}

std::vector<uint8_t> TableReadReply(uint8_t address, uint8_t table,
                                    std::span<const uint8_t, kTableImageSize> image) {
    std::vector<uint8_t> frame = {address, kReadTableFunction, 0, table};
    frame.insert(frame.end(), image.begin(), image.end());
    return WithCrc(std::move(frame));
}

std::vector<uint8_t> SpectrumReply(uint8_t address, uint16_t firstIndex, uint16_t step,
                                   std::span<const TChunkPoint> points) {
    // Points beyond kMaxChunkPoints are dropped so the frame stays within 255 bytes. The count
    // byte holds the number actually written.
    const size_t count = std::min<size_t>(points.size(), kMaxChunkPoints);
    std::vector<uint8_t> frame = {address, kSpectrumChunkFunction};
    AppendWord(frame, firstIndex);
    AppendWord(frame, step);
    frame.push_back(static_cast<uint8_t>(count));
    for (size_t v = 0; v < count; ++v)
        for (uint16_t value : points[v].channel)
            AppendWord(frame, value);
    return WithCrc(std::move(frame));
}

TReplyCheck CheckReply(uint8_t function, uint16_t count, const uint8_t* frame, size_t length) {
    // Null or overlong input is rejected before any byte is read.
    if (frame == nullptr || length > kMaxReplyLength)
        return Wrong(link::kWrongAnswerLength);
    // The meter's exception reply is five bytes; its code is worth more than "too short".
    if (length == kExceptionLength && (frame[1] & kExceptionBit) && link::CheckCrc(frame, 3))
        return Wrong(frame[2]);
    // A read of one register has a correct reply of seven bytes.
    const bool shortRead =
        function == 3 && length == link::ReadAnswerLength(count) && length >= kExceptionLength;
    // shortRead exempts a function-3 reply whose length already matches the count asked for. The
    // `>= kExceptionLength` guard keeps the CRC and byte reads below inside the frame.
    if (length < kMinReplyLength && !shortRead)
        return Wrong(link::kWrongAnswerLength);
    // From here length is at least 5, so length - 2 is a valid CRC span.
    if (!link::CheckCrc(frame, length - 2))
        return Wrong(link::kCrcError);
    // An exception reply of a length other than 5 still yields its code, once its CRC is good.
    if (frame[1] & kExceptionBit)
        return Wrong(frame[2]);
    // A well-formed reply to another function is reported like corruption, as 253.
    if (frame[1] != function)
        return Wrong(link::kCrcError);
    switch (function) {
        case 3:
            // With count 10, the byte count must be 20 and the length 25.
            if (frame[2] != 2u * count || length != link::ReadAnswerLength(count))
                return Wrong(link::kWrongAnswerLength);
            break;
        case kReadTableFunction:
            if (length != kTableFrameLength || frame[3] > reg::kMaxTables)
                return Wrong(link::kWrongAnswerLength);
            break;
        case kSpectrumChunkFunction:
            // frame[6] is readable because at least 8 bytes are present. The announced point count
            // must match the bytes actually carried.
            if (frame[6] > kMaxChunkPoints || length != ChunkLength(frame[6]))
                return Wrong(link::kWrongAnswerLength);
            break;
        // Functions 16, 0x41 and any others are accepted on the general checks alone.
        default:
            break;
    }
    return {TReplyCheck::Kind::Accept, 0};
}

size_t ExpectedReplyLength(uint8_t function, uint16_t count, const uint8_t* frame, size_t length) {
    // Stays 0 for an unknown function, which is then passed through as is.
    size_t expected = 0;
    switch (function) {
        case 3:
            expected = link::ReadAnswerLength(count);
            break;
        case 16:
        case kWriteTableFunction:
            expected = kMinReplyLength;
            break;
        case kReadTableFunction:
            expected = kTableFrameLength;
            break;
        case kSpectrumChunkFunction:
            // The count byte tells; until it is there, at least the header is awaited.
            expected = length < kChunkHeaderLength ? kChunkHeaderLength : ChunkLength(frame[6]);
            break;
        default:
            break;
    }
    return link::CompleteAnswerLength(static_cast<uint16_t>(expected), frame, length);
}

// Reads bytes 2 to 6 unchecked, so the frame must already have been accepted by CheckReply.
TChunkHeader ChunkHeader(const uint8_t* frame) {
    return {WordAt(frame + 2), WordAt(frame + 4), frame[6]};
}

}  // namespace zid::meter2
