/*
 * Converts a TSpectrumImage to and from the headerless 8-byte-record file. Encoding walks the
 * slots in code order and writes only points that have a falling-wave value. Decoding puts every
 * whole record into `backup` in file order, then copies each plausible one into `live` at its own
 * code. Reading goes through POSIX open and read with a size cap, and writing goes through
 * platform::WriteFileAtomically.
 */
#include "meter1/SpectrumFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace zid::meter1 {
namespace {

// 8 × 12000 = 96000 bytes, the most records the image can hold.
constexpr size_t kMaxFileBytes = kSpectrumRecordSize * kSpectrumPoints;

// Low byte first: 0x1234 is written as 0x34, 0x12.
void AppendWord(std::string& bytes, uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

// Each char is cast to uint8_t before shifting, so a byte of 0x80 or above does not sign-extend
// into the high bits.
uint16_t WordAt(std::string_view bytes, size_t offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | static_cast<uint8_t>(bytes[offset + 1])
                                                                           << 8);
}

// Record 2 starts at byte 16 and its four words sit at 16, 18, 20 and 22.
TSpectrumPoint RecordAt(std::string_view bytes, size_t record) {
    const size_t offset = record * kSpectrumRecordSize;
    return TSpectrumPoint{WordAt(bytes, offset), WordAt(bytes, offset + 2), WordAt(bytes, offset + 4),
                          WordAt(bytes, offset + 6)};
}

/// The first `limit` bytes of the file: more records than the image holds are never read. A
/// directory or a read error part-way throws, so the caller's images stay as they were.
std::string ReadFileHead(const std::string& fileName, size_t limit) {
    const auto fail = [&fileName](int error) {
        throw platform::FileError("Cannot read '" + fileName + "': " + std::strerror(error));
    };
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    // The buffer is sized to the cap up front and shrunk to what was read at the end.
    std::string bytes(limit, '\0');
    size_t filled = 0;
    // read may return fewer bytes than asked, so the loop continues until the cap is reached or
    // read returns 0 at end of file.
    while (filled < limit) {
        const ssize_t n = ::read(fd, bytes.data() + filled, limit - filled);
        if (n == 0)
            break;
        if (n < 0) {
            // A read interrupted by a signal is retried instead of being treated as a failure.
            if (errno == EINTR)
                continue;
            // errno is saved before close, which may overwrite it.
            const int error = errno;
            ::close(fd);
            fail(error);
        }
        filled += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

}  // namespace

std::string EncodeSpectrumFile(const TSpectrumImage& live) {
    std::string bytes;
    for (int code = 0; code < live.Size(); ++code) {
        const TSpectrumPoint& point = live[code];
        // Unmeasured slots are skipped, so the file lists only measured points, in ascending code
        // order.
        if (!point.HasValue())
            continue;
        // The slot is the code: a point's code equals its index wherever the meter or a file set it.
        AppendWord(bytes, static_cast<uint16_t>(code));
        AppendWord(bytes, point.Falling);
        AppendWord(bytes, point.Reflected);
        AppendWord(bytes, point.Attenuation);
    }
    return bytes;
}

int DecodeSpectrumFile(std::string_view bytes, TSpectrumImage& live, TSpectrumImage& backup) {
    // Both images are emptied first, so empty input leaves two cleared images and returns 0.
    live.Clear();
    backup = live;
    // Floor division drops a trailing partial record: 20 bytes give 2 records and the last 4 bytes
    // are ignored.
    const size_t records = std::min(bytes.size() / kSpectrumRecordSize, static_cast<size_t>(kSpectrumPoints));
    for (size_t record = 0; record < records; ++record)
        backup[static_cast<int>(record)] = RecordAt(bytes, record);
    for (size_t record = 0; record < records; ++record) {
        const TSpectrumPoint& point = backup[static_cast<int>(record)];
        // The limit of 4096 also rejects records whose falling value is 0xFFFF, so unmeasured
        // records never reach `live`; when two records share a code, the later one wins.
        if (point.Falling < kAdcLimit && TSpectrumImage::Contains(point.Code))
            live[point.Code] = point;
    }
    return static_cast<int>(records);
}

void WriteSpectrumFile(const std::string& fileName, const TSpectrumImage& live) {
    platform::WriteFileAtomically(fileName, EncodeSpectrumFile(live));
}

bool ReadSpectrumFile(const std::string& fileName, TSpectrumImage& live, TSpectrumImage& backup) {
    std::error_code error;
    // The error_code overload does not throw, so a failed existence check is treated as a missing
    // file.
    if (!std::filesystem::exists(fileName, error))
        return false;
    // ReadFileHead throws before DecodeSpectrumFile runs, so a failed read leaves both images as
    // they were; the record count is not used here.
    DecodeSpectrumFile(ReadFileHead(fileName, kMaxFileBytes), live, backup);
    return true;
}

}  // namespace zid::meter1
