// Arbitrary bytes as the answer to the master's request. Input: byte 0 picks the request
// (bit 0: read or write; bit 1: append the right CRC, so that the checks behind the CRC are
// reached; bits 2..7 and byte 1: the count), the rest is what arrives.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/Modbus.h"
#include "link/ModbusCrc.h"
#include "link/ModbusFrame.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

using namespace zid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const bool write = data[0] & 1;
    const bool fixCrc = data[0] & 2;
    const uint16_t count = static_cast<uint16_t>((data[0] >> 2) | data[1] << 6);
    // Exactly as long as the input, so that any read past it is caught.
    std::vector<uint8_t> answer(data + 2, data + size);
    if (fixCrc) {
        answer.resize(answer.size() + 2);
        link::AppendCrc(answer.data(), answer.size() - 2);
    }

    // The pure function.
    const uint8_t functionCode = write ? 16 : 3;
    const uint16_t expected = write ? 8 : link::ReadAnswerLength(count);
    const size_t length = std::min<size_t>(answer.size(), 255);
    const link::AnswerResult result = link::CheckAnswer(functionCode, expected, answer.data(), length);
    if (result.kind == link::AnswerResult::Kind::RegistersRead) {
        std::vector<uint16_t> registers(std::min<size_t>(count, 48));
        if (link::CopyAnswerRegisters(answer.data(), length, registers) > registers.size())
            abort();
    }

    // The master: exactly one notification per request, whatever arrives.
    platform::VirtualTimers timers;
    testsupport::MemoryLine line;
    line.SetSilent(true);
    link::TMODBUS master(line, timers, 48);
    int notifications = 0;
    master.OnError = [&](uint8_t, uint8_t) { ++notifications; };
    master.OnRegistersRead = [&](uint16_t, uint16_t) { ++notifications; };
    master.OnRegistersWritten = [&](uint16_t, uint16_t) { ++notifications; };
    link::TPortSettings settings;
    settings.PortName = "fuzz";
    settings.TimeOut = 10;
    master.SetSettings(settings);
    if (write) {
        for (uint16_t i = 0; i < std::min<uint16_t>(count, 60); ++i)
            master.AddRegister(static_cast<uint16_t>(100 + i), i);
        master.WriteRegisters();
    } else {
        master.ReadRegisters(100, count);
    }
    line.InjectBytes(answer);
    timers.Advance(10);
    if (notifications != 1)
        abort();
    for (uint16_t i = 0; i < 300; ++i)
        (void)master.GetRegister(static_cast<uint16_t>(i * 257));

    // Taken as soon as complete: the answer arrives byte by byte at 115200 baud and an input
    // watch reports each byte; still exactly one notification, and nothing read past the buffer.
    platform::VirtualTimers lineTimers;
    testsupport::MemoryLine timedLine([&answer](const std::vector<uint8_t>&) { return answer; });
    timedLine.SetWireTiming(lineTimers);
    link::TMODBUS watching(timedLine, lineTimers, 48, &timedLine);
    int answers = 0;
    watching.OnError = [&](uint8_t, uint8_t) { ++answers; };
    watching.OnRegistersRead = [&](uint16_t, uint16_t) { ++answers; };
    watching.OnRegistersWritten = [&](uint16_t, uint16_t) { ++answers; };
    settings.BaudRate = 11;
    watching.SetSettings(settings);
    if (write) {
        watching.AddRegister(100, 1);
        watching.WriteRegisters();
    } else {
        watching.ReadRegisters(100, count);
    }
    lineTimers.Advance(40);  // past the 10 ms answer time, however long the answer goes on
    if (answers != 1)
        abort();
    return 0;
}
