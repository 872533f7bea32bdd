/*
 * Builds and checks MODBUS RTU frames as pure functions over caller-owned buffers, for both the
 * master and the slave side. The master side builds a request with BuildReadRequest or
 * BuildWriteRequest, uses CompleteAnswerLength while bytes arrive, then runs CheckAnswer and
 * CopyAnswerRegisters on the answer. The slave side calls ProcessRequest, which runs CheckRequest
 * and, for a request to this address, lets AnswerRequest rewrite the same frame in place as the
 * reply. Words travel high byte first, and the CRC follows the data low byte first.
 */
#include "link/ModbusFrame.h"

#include <algorithm>

#include "link/ModbusCrc.h"
#include "link/ModbusResult.h"

namespace zid::link {

namespace {

void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value & 0xFF);
}

uint16_t GetWord(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

SlaveAction Error(uint8_t functionCode, uint8_t resultCode) {
    return {SlaveAction::Kind::Error, functionCode, resultCode, 0};
}

}  // namespace

size_t BuildReadRequest(RtuFrame frame, uint8_t address, uint16_t start, uint16_t count) {
    frame[0] = address;
    frame[1] = 3;
    PutWord(&frame[2], start);
    PutWord(&frame[4], count);
    AppendCrc(frame.data(), 6);
    return 8;
}

uint16_t ReadAnswerLength(uint16_t count) {
    // Clamped so that the 16-bit length cannot wrap: a count of 32766 or more yields 0xFFFF, and
    // 125 registers yield 255.
    return static_cast<uint16_t>(std::min<uint32_t>(2u * count + 5, 0xFFFF));
}

size_t BuildWriteRequest(RtuFrame frame, uint8_t address, uint16_t start, std::span<const uint16_t> values) {
    const size_t inFrame = std::min(values.size(), kMaxWriteCount);
    frame[0] = address;
    frame[1] = 16;
    PutWord(&frame[2], start);
    PutWord(&frame[4], static_cast<uint16_t>(values.size()));
    frame[6] = static_cast<uint8_t>(2 * inFrame);
    for (size_t i = 0; i < inFrame; ++i)
        PutWord(&frame[7 + 2 * i], values[i]);
    // Example with 3 values: 7 header bytes plus 6 data bytes make 13, and the CRC brings the
    // frame to 15.
    const size_t length = 7 + 2 * inFrame;
    AppendCrc(frame.data(), length);
    return length + 2;
}

size_t CompleteAnswerLength(uint16_t expectedLength, const uint8_t* frame, size_t received) {
    constexpr size_t kExceptionLength = 5;
    // A set high bit in the function byte marks an exception answer, which has a fixed 5 bytes, so
    // the wait can end early; before two bytes have arrived, the expected length is used.
    if (received >= 2 && (frame[1] & 0x80) != 0)
        return kExceptionLength;
    return expectedLength;
}

uint16_t ExpectedAnswerLength(const uint8_t* request, size_t length) {
    if (length < 2)
        return 0;
    switch (request[1]) {
        case 3:
            return length >= 6 ? ReadAnswerLength(GetWord(&request[4])) : 0;
        case 16:
            return 8;
        case 8:
            return static_cast<uint16_t>(std::min<size_t>(length, 0xFFFF));
        default:
            return 0;
    }
}

AnswerResult CheckAnswer(uint8_t functionCode, uint16_t expectedLength, const uint8_t* frame, size_t length) {
    using Kind = AnswerResult::Kind;
    if (length == 0)
        return {Kind::Error, kNoAnswer};
    if (length < 5)
        return {Kind::Error, kWrongAnswerLength};
    // A 5-byte answer where 5 was not expected is read as an exception, with the CRC covering only
    // its 3 leading bytes. When 5 is expected, as for a read of 0 registers, the answer takes the
    // normal path below.
    if (length == 5 && expectedLength != 5) {
        // An exception answer: address, function | 0x80, exception code, CRC.
        if (!CheckCrc(frame, 3))
            return {Kind::Error, kCrcError};
        if ((frame[1] & 0x80) == 0)
            return {Kind::Error, kWrongAnswerLength};
        return {Kind::Error, frame[2]};
    }
    if (length != expectedLength)
        return {Kind::Error, kWrongAnswerLength};
    // The answer's function byte is not compared: the request's function decides.
    switch (functionCode) {
        case 3:
            return CheckCrc(frame, length - 2) ? AnswerResult{Kind::RegistersRead, 0}
                                               : AnswerResult{Kind::Error, kCrcError};
        case 16:
            // The echoed start and count are not compared.
            return CheckCrc(frame, 6) ? AnswerResult{Kind::RegistersWritten, 0}
                                      : AnswerResult{Kind::Error, kCrcError};
        default:
            return {Kind::Error, kUnsupportedFunction};
    }
}

size_t CopyAnswerRegisters(const uint8_t* frame, size_t length, std::span<uint16_t> values) {
    if (length < 5)
        return 0;
    // Example: a 25-byte answer holds (25-5)/2 = 10 registers starting at byte 3; a smaller span
    // takes only the registers that fit.
    const size_t count = std::min(values.size(), (length - 5) / 2);
    for (size_t i = 0; i < count; ++i)
        values[i] = GetWord(frame + 3 + 2 * i);
    return count;
}

SlaveAction CheckRequest(const uint8_t* frame, size_t length, uint8_t address) {
    if (length < 8)
        return Error(0, kWrongAnswerLength);
    if (!CheckCrc(frame, length - 2))
        return Error(0, kCrcError);
    // A valid frame for another slave yields a default-constructed SlaveAction rather than Handle
    // or Error.
    if (frame[0] != address)
        return {};
    return {SlaveAction::Kind::Handle, 0, 0, 0};
}

SlaveAction AnswerRequest(RtuFrame frame, std::span<const uint16_t> registers) {
    switch (frame[1]) {
        case 3: {
            const size_t start = GetWord(&frame[2]);
            // Only the low byte of the quantity field counts, as the original slave port reads it.
            const size_t count = frame[5];
            // The mend: such a request would read past the shared array or overflow the frame.
            if (count > kMaxReadCount || start + count > registers.size())
                return Error(3, kIllegalDataAddress);
            // The reply overwrites the request in place: address and function stay, the byte count
            // goes to byte 2, and the data starts at byte 3.
            frame[2] = static_cast<uint8_t>(2 * count);
            for (size_t i = 0; i < count; ++i)
                PutWord(&frame[3 + 2 * i], registers[start + i]);
            AppendCrc(frame.data(), 3 + 2 * count);
            // Example: 4 registers give a byte count of 8 and data in bytes 3 to 10, the CRC fills
            // bytes 11 and 12, and the reply is 13 = 2*4+5 bytes.
            return {SlaveAction::Kind::Reply, 0, 0, 2 * count + 5};
        }
        case 8:
            return {SlaveAction::Kind::Reply, 0, 0, 8};
        default:
            return Error(0, kUnsupportedFunction);
    }
}

SlaveAction ProcessRequest(RtuFrame frame, size_t length, uint8_t address,
                           std::span<const uint16_t> registers) {
    // The length is clamped to the frame size so that CheckRequest never reads past the buffer.
    const SlaveAction checked = CheckRequest(frame.data(), std::min(length, frame.size()), address);
    return checked.kind == SlaveAction::Kind::Handle ? AnswerRequest(frame, registers) : checked;
}

}  // namespace zid::link
