/*
 * Tests that TFrameSplitter cuts a byte stream into whole MODBUS requests however the bytes are
 * chunked, and that it drops and counts the bytes that belong to no request. The Split helper
 * feeds pieces of a fixed size and drains every complete frame after each Append. The cases cover
 * functions 3 and 16, a function the meter does not serve, the vendor functions 0x41, 0x44 and
 * 0x47 with their fixed lengths, noise and broken frames ahead of a good read, DropPending after a
 * silence, and the cap on pending bytes for endless unknown data.
 */
#include "meter-sim/FrameSplitter.h"

#include <string>

#include "MeterTestSupport.h"

namespace zid::metersim::test {
namespace {

// Appends the bytes in pieces of `piece` bytes, the last one possibly shorter, and after each
// piece pulls frames until NextFrame returns an empty vector. A frame split across pieces
// therefore comes out once its last byte arrives. For example, 10 bytes with piece 3 are appended
// as 3, 3, 3 and 1.
std::vector<std::vector<uint8_t>> Split(TFrameSplitter& splitter, const std::vector<uint8_t>& bytes,
                                        size_t piece) {
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        splitter.Append(bytes.data() + at, std::min(piece, bytes.size() - at));
        for (auto frame = splitter.NextFrame(); !frame.empty(); frame = splitter.NextFrame())
            frames.push_back(frame);
    }
    return frames;
}

// Concatenates the parts in the order given into one stream.
std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const auto& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

TEST(FrameSplitter, FindsRequestsHoweverTheBytesArrive) {
    const std::vector<uint8_t> read = ReadRequest(1, 0, 22);
    const std::vector<uint8_t> write = WriteRequest(1, 24, {9000, 10000, 2});
    // Function 4 is not served by the meter, but its 8 bytes must still come out as one frame.
    const std::vector<uint8_t> unknown = WithCrc({1, 4, 0, 0, 0, 1});
    // 123 registers is the largest count function 16 allows: 7 header bytes, 246 data bytes and 2
    // CRC bytes make a frame of 255.
    const std::vector<uint8_t> longWrite = WriteRequest(1, 31, std::vector<uint16_t>(123, 0xA5A5));
    const std::vector<uint8_t> stream = Joined({read, write, unknown, longWrite, read});
    // Piece sizes from single bytes up to the whole stream. Each size must yield the same five
    // frames, leave nothing pending and drop nothing.
    for (size_t piece : {size_t(1), size_t(3), size_t(8), stream.size()}) {
        TFrameSplitter splitter;
        const auto frames = Split(splitter, stream, piece);
        ASSERT_EQ(frames.size(), 5u) << piece;
        EXPECT_EQ(frames[0], read);
        EXPECT_EQ(frames[1], write);
        EXPECT_EQ(frames[2], unknown);
        EXPECT_EQ(frames[3], longWrite);
        EXPECT_EQ(frames[4], read);
        EXPECT_EQ(splitter.PendingBytes(), 0u);
        EXPECT_EQ(splitter.DroppedBytes(), 0u);
    }
}

TEST(FrameSplitter, VendorRequestsHaveTheirFixedLengths) {
    // The image starts with the CRC of the frame's first four bytes: a splitter that cut where a
    // CRC first matches would end the table write after six bytes.
    const std::vector<uint8_t> head = WithCrc({1, 0x41, 0, 5});
    std::vector<uint8_t> tableWrite = {1, 0x41, 0, 5, head[4], head[5]};
    // 252 bytes before the CRC make the table write 254 bytes in all, padded with 0x5A after the
    // embedded CRC.
    tableWrite.resize(252, 0x5A);
    tableWrite = WithCrc(tableWrite);
    // The table read and the chunk request are six bytes plus CRC each.
    const std::vector<uint8_t> tableRead = WithCrc({1, 0x44, 0, 5, 0, 0});
    const std::vector<uint8_t> chunk = WithCrc({1, 0x47, 0, 0, 0, 0});
    const std::vector<uint8_t> stream = Joined({tableWrite, tableRead, chunk});
    for (size_t piece : {size_t(1), size_t(7), stream.size()}) {
        TFrameSplitter splitter;
        const auto frames = Split(splitter, stream, piece);
        ASSERT_EQ(frames.size(), 3u) << piece;
        EXPECT_EQ(frames[0], tableWrite);
        EXPECT_EQ(frames[1], tableRead);
        EXPECT_EQ(frames[2], chunk);
    }
}

TEST(FrameSplitter, SkipsNoiseAndBrokenFramesToTheNextRequest) {
    std::vector<uint8_t> broken = ReadRequest(1, 0, 22);
    // Byte 4 is the high byte of the count, so flipping it breaks the CRC but keeps a plausible
    // read header.
    broken[4] ^= 0xFF;
    const std::vector<uint8_t> read = ReadRequest(1, 167, 47);
    const struct {
        std::string name;
        std::vector<uint8_t> before;
    } cases[] = {
        {"noise of an unknown function", {0x55, 0x01, 0x99}},
        {"a read with a bad CRC", broken},
        {"a line break's zeros", {0, 0, 0, 0}},
        {"a half write", {1, 16, 0, 24, 0, 3, 6, 0x23}},
    };
    for (const auto& item : cases) {
        TFrameSplitter splitter;
        // The bytes arrive one at a time. The read alone must come out, and exactly the prefix's
        // bytes must be counted as dropped.
        const auto frames = Split(splitter, Joined({item.before, read}), 1);
        ASSERT_EQ(frames.size(), 1u) << item.name;
        EXPECT_EQ(frames[0], read) << item.name;
        EXPECT_EQ(splitter.DroppedBytes(), item.before.size()) << item.name;
    }
}

TEST(FrameSplitter, SilenceEndsAnUnfinishedFrame) {
    TFrameSplitter splitter;
    // Nine bytes of a write that needs 7 + 6 + 2 = 15.
    const std::vector<uint8_t> half = {1, 16, 0, 24, 0, 3, 6, 0x23, 0x28};
    splitter.Append(half.data(), half.size());
    EXPECT_TRUE(splitter.NextFrame().empty());
    // DropPending discards the unfinished bytes, as after a gap on the line, and returns how many
    // there were: here 9.
    EXPECT_EQ(splitter.DropPending(), half.size());
    const std::vector<uint8_t> read = ReadRequest(1, 0, 1);
    splitter.Append(read.data(), read.size());
    // After the drop, the next request is found from its first byte.
    EXPECT_EQ(splitter.NextFrame(), read);
}

TEST(FrameSplitter, GivesUpOnAnUnknownFunctionAfterTheLongestFrame) {
    TFrameSplitter splitter;
    // 0x42 as a function byte is not one the splitter knows, so no length can be derived from it.
    const std::vector<uint8_t> noise(300, 0x42);
    splitter.Append(noise.data(), noise.size());
    EXPECT_TRUE(splitter.NextFrame().empty());
    // After 300 bytes without a frame, the splitter must have discarded enough that its buffer
    // stays below the longest possible frame.
    EXPECT_LT(splitter.PendingBytes(), TFrameSplitter::kMaxFrame);
}

}  // namespace
}  // namespace zid::metersim::test
