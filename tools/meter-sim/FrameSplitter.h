#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zid::metersim {

/// Finds complete MODBUS RTU requests in the bytes arriving on a line. Reads (function 3) are
/// 8 bytes, writes (function 16) 9 bytes plus their byte count, the vendor functions 0x44 and 0x47
/// 8 bytes and 0x41 (a table write) 254 bytes; a frame of any other function
/// ends where its CRC first matches (up to 256 bytes), so the meter can answer it with an
/// exception. Bytes that cannot start a request with a correct CRC are dropped until a frame lines
/// up again (at once when a complete read or write request follows them); a silent line ends an
/// unfinished frame (DropPending).
class TFrameSplitter {
public:
    static constexpr size_t kMaxFrame = 256;

    void Append(const uint8_t* data, size_t count);
    /// The next complete request (CRC included), or an empty vector while more bytes are needed.
    std::vector<uint8_t> NextFrame();
    /// The line has been silent longer than a frame gap: the bytes held can never complete a
    /// frame. Returns how many were dropped.
    size_t DropPending();

    size_t PendingBytes() const { return buffer_.size(); }
    /// Bytes thrown away so far while looking for frames.
    size_t DroppedBytes() const { return dropped_; }

private:
    /// Length of the frame at the start of the buffer: 0 while more bytes are needed, SIZE_MAX
    /// when no frame can start here.
    size_t FrameLengthAtStart() const;
    /// Offset of a complete read or write request with a correct CRC after the first byte, 0 if none.
    size_t LaterFrameOffset() const;
    void DropFront(size_t count);

    std::vector<uint8_t> buffer_;
    size_t dropped_ = 0;
};

}  // namespace zid::metersim
