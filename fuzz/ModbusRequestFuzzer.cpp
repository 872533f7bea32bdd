// Arbitrary bytes as a request to the slave port. Input: byte 0 is the slave's address; byte 1
// bit 7 appends the right CRC (so that the checks behind it are reached) and bits 0..6 give the
// size of the shared register array / 8; the rest is what arrives.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/ModbusCrc.h"
#include "link/ModbusFrame.h"
#include "link/ModbusSlave.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

using namespace zid;

namespace {

/// A read answer fits a frame and carries its CRC; a diagnostics answer is the request's first
/// 8 bytes unchanged (so a longer diagnostics request gets a cut echo, as specified).
bool GoodReply(const std::vector<uint8_t>& request, const uint8_t* reply, size_t length) {
    if (length >= 2 && reply[1] == 8)
        return length == 8 && std::equal(reply, reply + 8, request.begin());
    return length >= 5 && length <= 255 && link::CheckCrc(reply, length - 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t address = data[0];
    // Exactly as large as announced, so that any read past the array is caught.
    const link::TArrayOfRegisters registers(static_cast<size_t>(data[1] & 0x7F) * 8, 0xA55A);
    std::vector<uint8_t> request(data + 2, data + size);
    if (data[1] & 0x80) {
        request.resize(request.size() + 2);
        link::AppendCrc(request.data(), request.size() - 2);
    }

    // The pure function, on a frame as the poll tick fills it.
    std::array<uint8_t, link::kRtuFrameSize> frame{};
    const size_t length = std::min(request.size(), frame.size() - 1);
    std::copy_n(request.begin(), length, frame.begin());
    const link::SlaveAction action = link::ProcessRequest(frame, length, address, registers);
    if (action.kind == link::SlaveAction::Kind::Reply &&
        !GoodReply(request, frame.data(), action.replyLength))
        abort();

    // The slave port over the in-memory line: at most one answer, and a good one.
    platform::VirtualTimers timers;
    testsupport::MemoryLine line;
    link::TMODBUSSlave slave(line, timers, registers, registers.size());
    link::TPortSettings settings;
    settings.PortName = "fuzz";
    settings.SlaveAddress = address;
    slave.SetSettings(settings);
    slave.Start();
    line.InjectBytes(request);
    timers.Advance(80);
    if (line.WrittenFrames().size() > 1)
        abort();
    for (const std::vector<uint8_t>& answer : line.WrittenFrames())
        if (!GoodReply(request, answer.data(), answer.size()))
            abort();
    return 0;
}
