/*
 * Builds the bytes the simulated meter sends: each MODBUS answer is assembled with words high byte
 * first and WithCrc appends its two CRC bytes, while a stream packet carries a one-byte checksum
 * of its own instead.
 */
#include "meter-sim/SlaveFrames.h"

#include "link/ModbusCrc.h"

namespace zid::metersim {

namespace {

void AppendWord(std::vector<uint8_t>& frame, uint16_t value) {
    frame.push_back(static_cast<uint8_t>(value >> 8));
    frame.push_back(static_cast<uint8_t>(value & 0xFF));
}

std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
    const size_t length = frame.size();
    // The two bytes added here are the room AppendCrc fills with the CRC of the first length
    // bytes.
    frame.resize(length + 2);
    link::AppendCrc(frame.data(), length);
    return frame;
}

}  // namespace

std::vector<uint8_t> ExceptionAnswer(uint8_t address, uint8_t function, uint8_t code) {
    return WithCrc({address, static_cast<uint8_t>(function | 0x80), code});
}

std::vector<uint8_t> ReadAnswer(uint8_t address, const uint16_t* values, uint16_t count) {
    // The byte count is cast to one byte, so count must stay at 127 or lower; kMaxReadCount of 125
    // gives 250.
    std::vector<uint8_t> frame = {address, 3, static_cast<uint8_t>(2 * count)};
    for (uint16_t index = 0; index < count; ++index)
        AppendWord(frame, values[index]);
    return WithCrc(std::move(frame));
}

std::vector<uint8_t> WriteAnswer(uint8_t address, uint16_t start, uint16_t count) {
    std::vector<uint8_t> frame = {address, 16};
    AppendWord(frame, start);
    AppendWord(frame, count);
    return WithCrc(std::move(frame));
}

TStreamBytes StreamPacket(uint16_t code, uint16_t falling, uint16_t reflected, uint16_t attenuation) {
    // Sync bytes and kind take bytes 0..2, the four words bytes 3..10 and the checksum byte 11.
    TStreamBytes packet{meter1::kStreamSync1, meter1::kStreamSync2, meter1::kStreamKindSpectrum};
    size_t at = 3;
    for (uint16_t value : {code, falling, reflected, attenuation}) {
        packet[at++] = static_cast<uint8_t>(value >> 8);
        packet[at++] = static_cast<uint8_t>(value & 0xFF);
    }
    unsigned sum = 0;
    // The sum runs from the kind byte through the last data byte, leaving out the sync bytes, and
    // keeps only its low 8 bits.
    for (size_t index = 2; index <= 10; ++index)
        sum += packet[index];
    packet[11] = static_cast<uint8_t>(sum & 0xFF);
    return packet;
}

}  // namespace zid::metersim
