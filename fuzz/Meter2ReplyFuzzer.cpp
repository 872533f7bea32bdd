// Arbitrary bytes as the reply to a queued request of the second-generation protocol. Input:
// byte 0 picks the request (bits 0..2), whether the right CRC is appended so that the checks
// behind it are reached (bit 3), whether the reply arrives in two parts a poll apart (bit 4) and
// whether replies are taken as soon as complete (bit 5); the rest is what arrives.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/ModbusCrc.h"
#include "meter2/Modbus2Frame.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

using namespace zid;

namespace {

struct TPick {
    uint8_t function;
    uint16_t count;
};

/// `onDone` counts a table write's acknowledgement, which raises no event of the owner.
TPick Queue(meter2::TZidurivaComm2& comm, int choice, const meter2::TDoneEvent& onDone) {
    switch (choice) {
        case 0:
            comm.ReadMeasurements();
            return {3, 44};
        case 1:
            comm.ReadTableCorrections();
            return {3, 112};
        case 2:
            comm.WriteRegister(33, 2);
            return {16, 1};
        case 3:
            comm.WriteTable(56, meter2::TTableImage{}, onDone);
            return {0x41, 0};
        case 4:
            comm.RequestTable(1);
            return {0x44, 0};
        default:
            comm.RequestSpectrumChunk();
            return {0x47, 0};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int choice = data[0] & 7;
    const bool fixCrc = data[0] & 8;
    const bool split = data[0] & 16;
    // Exactly as long as the input, so that any read past it is caught.
    std::vector<uint8_t> reply(data + 1, data + size);
    if (fixCrc && reply.size() >= 2)
        link::AppendCrc(reply.data(), reply.size() - 2);

    platform::VirtualTimers timers;
    testsupport::MemoryLine line;
    line.SetSilent(true);
    meter2::TZidurivaComm2 comm(line, timers, (data[0] & 32) ? &line : nullptr);
    int notifications = 0;
    const TPick pick = Queue(comm, choice, [&](int, int) { ++notifications; });

    // The pure functions.
    const meter2::TReplyCheck check =
        meter2::CheckReply(pick.function, pick.count, reply.data(), reply.size());
    (void)meter2::ExpectedReplyLength(pick.function, pick.count, reply.data(), reply.size());
    if (check.kind == meter2::TReplyCheck::Kind::Accept &&
        (reply.size() > meter2::kMaxReplyLength ||
         (pick.function == 0x47 && reply[6] > meter2::kMaxChunkPoints)))
        std::abort();

    // The protocol object: every request sent ends in exactly one notification.
    comm.OnError = [&](uint8_t, uint8_t) { ++notifications; };
    comm.OnRegistersRead = [&](uint16_t, uint16_t) { ++notifications; };
    comm.OnRegistersWritten = [&](uint16_t, uint16_t) { ++notifications; };
    comm.OnSpectrumChunk = [&](uint16_t, uint16_t, uint8_t count) {
        if (count > meter2::kMaxChunkPoints)
            std::abort();
        for (int i = 0; i < 3 * count; ++i)
            (void)comm.ReplyRegister(static_cast<uint16_t>(i));
        ++notifications;
    };
    comm.OnTableReceived = [&](int table, const meter2::TTableImage&) {
        if (table < 0 || table > 56)
            std::abort();
        ++notifications;
    };
    link::TPortSettings settings;
    settings.PortName = "fuzz";
    settings.TimeOut = 40;
    comm.SetSettings(settings);
    comm.Start();
    timers.Advance(meter2::TZidurivaComm2::kQueueInterval);  // the request is out
    if (split) {
        const size_t half = reply.size() / 2;
        line.InjectBytes(
            std::vector<uint8_t>(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(half)));
        timers.Advance(meter2::TMODBUS2::kPollInterval);
        line.InjectBytes(
            std::vector<uint8_t>(reply.begin() + static_cast<std::ptrdiff_t>(half), reply.end()));
    } else {
        line.InjectBytes(reply);
    }
    timers.Advance(2000);
    if (notifications != static_cast<int>(line.WrittenFrames().size()) || comm.QueueCount() != 0)
        std::abort();
    return 0;
}
