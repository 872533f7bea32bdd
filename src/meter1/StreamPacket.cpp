/*
 * Encodes, decodes and reads fast-stream packets. A packet is two sync bytes followed by a body:
 * the kind at offset 0, four big-endian words, and a checksum in the last byte. ReadStreamTick
 * pulls bodies from a TStreamSource into a reused buffer and reports each one. The caller decodes
 * the buffer with DecodeStreamPacket and applies it with StoreStreamPacket.
 */
#include "meter1/StreamPacket.h"

namespace zid::meter1 {
namespace {

// High byte first, unlike the little-endian spectrum file.
uint16_t WordAt(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

void PutWord(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 8);
    bytes[1] = static_cast<uint8_t>(value & 0xFF);
}

uint8_t BodySum(const uint8_t* body) {
    // Adds every body byte except the last, which holds the checksum, and keeps the low 8 bits:
    // bytes summing to 0x1F3 give 0xF3.
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < kStreamBodyLength; ++i)
        sum += body[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

bool ReadByte(TStreamSource& source, uint8_t& byte) {
    return source.ReadBytes(&byte, 1);
}

}  // namespace

bool StreamChecksumOk(const uint8_t* body) {
    return BodySum(body) == body[kStreamBodyLength - 1];
}

TStreamPacket DecodeStreamPacket(const uint8_t* body) {
    return TStreamPacket{body[0], WordAt(body + 1), WordAt(body + 3), WordAt(body + 5), WordAt(body + 7)};
}

std::array<uint8_t, kStreamPacketLength> EncodeStreamPacket(const TStreamPacket& packet) {
    // Bytes not listed in the initializer start at zero, and `body` points at the kind byte, index
    // 2.
    std::array<uint8_t, kStreamPacketLength> bytes{kStreamSync1, kStreamSync2, packet.Kind};
    uint8_t* body = bytes.data() + 2;
    PutWord(body + 1, packet.Code);
    PutWord(body + 3, packet.Falling);
    PutWord(body + 5, packet.Reflected);
    PutWord(body + 7, packet.Attenuation);
    body[kStreamBodyLength - 1] = BodySum(body);
    return bytes;
}

bool StoreStreamPacket(const TStreamPacket& packet, TSpectrumImage& spectrum) {
    // Only spectrum packets (kind 2) with a code in 0..11999 are stored; the whole slot is
    // replaced, including any 0xFFFF values in the packet.
    if (packet.Kind != kStreamKindSpectrum || !TSpectrumImage::Contains(packet.Code))
        return false;
    spectrum[packet.Code] = TSpectrumPoint{packet.Code, packet.Falling, packet.Reflected, packet.Attenuation};
    return true;
}

void ReadStreamTick(TStreamSource& source, std::span<uint8_t, kStreamBodyLength> body,
                    const std::function<void(StreamEvent)>& report) {
    uint32_t errorFlags = 0;
    // Reads only while a whole packet is buffered, so a partial packet waits for the next tick.
    while (source.BytesAvailable(errorFlags) >= kStreamPacketLength) {
        if (errorFlags != 0)
            report(StreamEvent::LineError);
        uint8_t byte = 0;
        // A wrong sync byte ends the tick, and the bytes already consumed are discarded; the next
        // tick starts reading one byte later, which lets the stream resynchronize.
        if (!ReadByte(source, byte) || byte != kStreamSync1)
            return;
        if (!ReadByte(source, byte) || byte != kStreamSync2)
            return;
        if (!source.ReadBytes(body.data(), body.size()))
            return;
        // A bad checksum is only reported, and the loop continues with the next packet.
        report(StreamChecksumOk(body.data()) ? StreamEvent::Packet : StreamEvent::ChecksumError);
    }
}

}  // namespace zid::meter1
