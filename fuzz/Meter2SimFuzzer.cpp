// Bytes from the line go through the frame splitter into the second-generation meter model, and
// the whole input once more straight into HandleFrame, as it is and with a correct CRC appended
// (so the fuzzer reaches the requests themselves). Every answer must be a reply our own master
// accepts, or an exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/ModbusCrc.h"
#include "meter-sim/FrameSplitter.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter2/Modbus2Frame.h"

namespace {

void CheckAnswer(const std::vector<uint8_t>& answer) {
    if (answer.empty())
        return;
    if (answer.size() == 5 && (answer[1] & 0x80) != 0 && zid::link::CheckCrc(answer.data(), 3))
        return;
    if (answer.size() < 3)
        std::abort();
    const uint8_t function = answer[1];
    const uint16_t count = function == 3 ? answer[2] / 2 : 0;
    const auto check = zid::meter2::CheckReply(function, count, answer.data(), answer.size());
    if (check.kind != zid::meter2::TReplyCheck::Kind::Accept)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zid::metersim::TGenTwoMeter meter;
    zid::metersim::TFrameSplitter splitter;
    splitter.Append(data, size);
    for (auto frame = splitter.NextFrame(); !frame.empty(); frame = splitter.NextFrame())
        CheckAnswer(meter.HandleFrame(frame));
    splitter.DropPending();
    CheckAnswer(meter.HandleFrame(data, size));
    std::vector<uint8_t> withCrc(data, data + size);
    withCrc.resize(size + 2);
    zid::link::AppendCrc(withCrc.data(), size);
    CheckAnswer(meter.HandleFrame(withCrc));
    meter.Advance(static_cast<int>(size % 64));
    return 0;
}
