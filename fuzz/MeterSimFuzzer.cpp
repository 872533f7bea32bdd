// Bytes from the line go through the frame splitter into the meter model, and the whole input
// once more straight into HandleFrame, as it is and with a correct CRC appended (so the fuzzer
// reaches the requests themselves). Every answer must be a well-formed frame of the meter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/ModbusCrc.h"
#include "meter-sim/FrameSplitter.h"
#include "meter-sim/GenOneMeter.h"

namespace {

void CheckAnswer(const std::vector<uint8_t>& answer) {
    if (answer.empty())
        return;
    // An exception (5 bytes), a write echo (8) or a read answer (5 + byte count), CRC right.
    const bool exception = answer.size() == 5 && (answer[1] & 0x80) != 0;
    const bool write = answer.size() == 8 && answer[1] == 16;
    const bool read = answer.size() >= 7 && answer[1] == 3 && answer.size() == 5u + answer[2];
    if (!(exception || write || read) || !zid::link::CheckCrc(answer.data(), answer.size() - 2))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zid::metersim::TGenOneMeter meter;
    zid::metersim::TFrameSplitter splitter;
    splitter.Append(data, size);
    for (auto frame = splitter.NextFrame(); !frame.empty(); frame = splitter.NextFrame()) {
        CheckAnswer(meter.HandleFrame(frame));
    }
    splitter.DropPending();
    CheckAnswer(meter.HandleFrame(data, size));
    std::vector<uint8_t> withCrc(data, data + size);
    withCrc.resize(size + 2);
    zid::link::AppendCrc(withCrc.data(), size);
    CheckAnswer(meter.HandleFrame(withCrc));
    meter.Advance(size % 64);
    meter.TakeStreamBytes();
    return 0;
}
