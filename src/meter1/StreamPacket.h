#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "meter1/MeterCommands.h"
#include "meter1/SpectrumImage.h"

/// Fast-stream packets of a first-generation meter: 0x7F 0xAA, then a 10-byte body (kind, code,
/// falling, reflected, attenuation with 16-bit values high byte first, and the sum of the first
/// nine body bytes modulo 256).
namespace zid::meter1 {

inline constexpr size_t kStreamBodyLength = kStreamPacketLength - 2;

struct TStreamPacket {
    uint8_t Kind = kStreamKindSpectrum;
    uint16_t Code = 0;
    uint16_t Falling = 0;
    uint16_t Reflected = 0;
    uint16_t Attenuation = 0;

    bool operator==(const TStreamPacket&) const = default;
};

/// True when the body's tenth byte is the sum of the nine before it, modulo 256.
bool StreamChecksumOk(const uint8_t* body);
/// The packet of a body whose checksum is right.
TStreamPacket DecodeStreamPacket(const uint8_t* body);
/// The 12 bytes a meter sends for `packet`, checksum included.
std::array<uint8_t, kStreamPacketLength> EncodeStreamPacket(const TStreamPacket& packet);
/// Stores a spectrum-point packet into its slot (code set too); false for another kind or a
/// code outside the image.
bool StoreStreamPacket(const TStreamPacket& packet, TSpectrumImage& spectrum);

/// Where the stream reader takes its bytes: the serial port in the programs, a buffer in tests.
class TStreamSource {
public:
    virtual ~TStreamSource() = default;
    /// Bytes queued; `errorFlags` gets the line's error flags since the last call.
    virtual size_t BytesAvailable(uint32_t& errorFlags) = 0;
    virtual bool ReadBytes(uint8_t* buffer, size_t count) = 0;
};

enum class StreamEvent { LineError, ChecksumError, Packet };

/// One tick of the stream reader. While a whole packet's worth of bytes is queued: a line error
/// flag reports LineError; a byte that is not the first sync byte, then one that is not the
/// second, ends the tick (the reader finds its step again at the next tick); the 10 body bytes go
/// into `body`; a wrong checksum reports ChecksumError and drops the packet, a right one Packet.
void ReadStreamTick(TStreamSource& source, std::span<uint8_t, kStreamBodyLength> body,
                    const std::function<void(StreamEvent)>& report);

}  // namespace zid::meter1
