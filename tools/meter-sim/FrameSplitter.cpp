/*
 * Accumulates line bytes and cuts them into requests. The function byte fixes the length for
 * reads, writes and three vendor functions, while other functions end at the first CRC match. A
 * start with a wrong CRC is discarded one byte at a time. NextFrame loops until it returns a frame
 * or needs more bytes, and every discarded byte is added to dropped_.
 */
#include "meter-sim/FrameSplitter.h"

#include <algorithm>
#include <limits>

#include "link/ModbusCrc.h"

namespace zid::metersim {

namespace {
// Sentinel meaning no frame can start at the buffer's first byte.
constexpr size_t kNoFrame = std::numeric_limits<size_t>::max();
constexpr size_t kShortestFrame = 4;  // address, function, CRC
constexpr size_t kReadLength = 8;
constexpr size_t kWriteHeader = 7;         // address, function, start, count, byte count
// A table write is 254 bytes long.
constexpr size_t kTableWriteLength = 254;  // function 0x41: header, 248 image bytes, CRC

/// Requests of a fixed length besides reads: the vendor functions of the second generation.
size_t FixedLength(uint8_t function) {
    switch (function) {
        case 0x41:
            return kTableWriteLength;
        case 0x44:
        case 0x47:
            return kReadLength;
        default:
            return 0;
    }
}
}  // namespace

void TFrameSplitter::Append(const uint8_t* data, size_t count) {
    buffer_.insert(buffer_.end(), data, data + count);
}

size_t TFrameSplitter::FrameLengthAtStart() const {
    const size_t size = buffer_.size();
    if (size < kShortestFrame)
        return 0;
    // buffer_[1] is the function code that decides the length.
    const uint8_t function = buffer_[1];
    size_t length = 0;
    if (function == 3) {
        length = kReadLength;
    } else if (function == 16) {
        if (size < kWriteHeader)
            return 0;
        // buffer_[6] is the write's byte count; two registers give 7 + 4 + 2 = 13 bytes.
        length = kWriteHeader + buffer_[6] + 2;
    } else if (FixedLength(function) != 0) {
        length = FixedLength(function);
    } else {
        const size_t longest = std::min(size, kMaxFrame);
        // Tries every length from 4 upward and takes the shortest whose CRC matches.
        for (size_t candidate = kShortestFrame; candidate <= longest; ++candidate) {
            if (link::CheckCrc(buffer_.data(), candidate - 2))
                return candidate;
        }
        // Once 256 bytes are held without a match, the first byte is dropped; below that, more
        // bytes are awaited.
        return size >= kMaxFrame ? kNoFrame : 0;
    }
    if (size < length)
        return 0;
    // A fixed-length frame with a wrong CRC drops one byte and the search restarts at the next.
    return link::CheckCrc(buffer_.data(), length - 2) ? length : kNoFrame;
}

size_t TFrameSplitter::LaterFrameOffset() const {
    const size_t size = buffer_.size();
    // The offset + 8 bound keeps start[6] inside the buffer for a write's byte count.
    for (size_t offset = 1; offset + kReadLength <= size; ++offset) {
        const uint8_t* start = buffer_.data() + offset;
        size_t length = 0;
        if (start[1] == 3)
            length = kReadLength;
        if (start[1] == 16)
            length = kWriteHeader + start[6] + 2;
        if (length != 0 && offset + length <= size && link::CheckCrc(start, length - 2))
            return offset;
    }
    return 0;
}

std::vector<uint8_t> TFrameSplitter::NextFrame() {
    for (;;) {
        const size_t length = FrameLengthAtStart();
        if (length == 0) {
            // Noise before a request would otherwise hold it back until the line goes silent.
            const size_t offset = LaterFrameOffset();
            if (offset == 0)
                return {};
            DropFront(offset);
            dropped_ += offset;
            continue;
        }
        if (length == kNoFrame) {
            DropFront(1);
            ++dropped_;
            continue;
        }
        // The frame is copied out before its bytes are removed from the buffer.
        std::vector<uint8_t> frame(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
        DropFront(length);
        return frame;
    }
}

size_t TFrameSplitter::DropPending() {
    const size_t count = buffer_.size();
    buffer_.clear();
    // Discarded pending bytes count as dropped too.
    dropped_ += count;
    return count;
}

void TFrameSplitter::DropFront(size_t count) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace zid::metersim
