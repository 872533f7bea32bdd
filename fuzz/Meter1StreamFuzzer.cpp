// Any bytes on the line during the fast stream. Byte 0 holds line error flags for the first
// tick. The pure reader must report only packets whose checksum is right and never read more
// than is queued; the protocol object must take the same bytes through its port.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "link/PortSettings.h"
#include "meter1/StreamPacket.h"
#include "meter1/ZidurivaComm.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

using namespace zid;

namespace {

class BufferSource : public meter1::TStreamSource {
public:
    BufferSource(const uint8_t* data, size_t size, uint32_t errors)
        : bytes_(data, data + size), errors_(errors) {}
    size_t BytesAvailable(uint32_t& errorFlags) override {
        errorFlags = std::exchange(errors_, 0u);
        return bytes_.size() - read_;
    }
    bool ReadBytes(uint8_t* buffer, size_t count) override {
        if (count > bytes_.size() - read_)
            std::abort();  // the reader asked for more than was queued
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(read_), count, buffer);
        read_ += count;
        return true;
    }
    size_t Read() const { return read_; }

private:
    std::vector<uint8_t> bytes_;
    size_t read_ = 0;
    uint32_t errors_;
};

void ReadWithThePureReader(const uint8_t* data, size_t size, uint32_t errors) {
    BufferSource source(data, size, errors);
    std::array<uint8_t, meter1::kStreamBodyLength> body{};
    for (size_t before = SIZE_MAX; before != source.Read();) {
        before = source.Read();
        meter1::ReadStreamTick(source, body, [&](meter1::StreamEvent event) {
            if (event == meter1::StreamEvent::Packet && !meter1::StreamChecksumOk(body.data()))
                std::abort();
        });
    }
    if (size - source.Read() >= meter1::kStreamPacketLength)
        std::abort();  // a whole packet left unread
}

void ReadThroughTheProtocolObject(const uint8_t* data, size_t size, uint32_t errors) {
    platform::VirtualTimers timers;
    testsupport::MemoryLine line;
    meter1::TZidurivaComm comm(line, timers);
    link::TPortSettings settings;
    settings.PortName = "ttyS0";
    settings.TimeOut = 100;
    comm.SetSettings(settings);
    comm.OnStreamPacket = [&] {
        if (!meter1::StreamChecksumOk(comm.FrameBuffer().data()))
            std::abort();
        meter1::StoreStreamPacket(comm.StreamPacket(), comm.LiveSpectrum);
    };
    comm.StartFastStream();
    line.InjectErrors(errors);
    line.InjectBytes(std::vector<uint8_t>(data, data + size));
    timers.Advance(10 * static_cast<int64_t>(size + 1));
    if (line.QueuedBytes() >= meter1::kStreamPacketLength)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint32_t errors = data[0];
    ReadWithThePureReader(data + 1, size - 1, errors);
    ReadThroughTheProtocolObject(data + 1, size - 1, errors);
    return 0;
}
