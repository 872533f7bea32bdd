/*
 * Identifies the meter behind a Modbus master's current settings. ReadBlock turns the master's
 * callback-driven read into a blocking one by running the event loop until an answer or an error
 * notification arrives. Identify reads the 22-register block at address 0 and decides the
 * generation from register 3; only for the first generation does it read the serial number
 * separately. MeterLine formats the result for probe.
 */
#include "ziduriva/MeterIdentity.h"

#include "link/ModbusResult.h"
#include "meter1/MeterData.h"
#include "meter1/RegisterMap.h"
#include "meter2/RegisterMap.h"
#include "meter2/ValueText.h"

namespace zid::cli {
namespace {

/// One read; the registers or nothing, with the reason in `problem`.
std::optional<link::TArrayOfRegisters> ReadBlock(link::TMODBUS& master, platform::EventLoop& timers,
                                                 uint16_t start, uint16_t count, std::string& problem) {
    bool answered = false;
    int failure = 0;
    // These handlers capture locals by reference, so they are cleared as soon as the wait ends,
    // before the locals go out of scope.
    master.OnRegistersRead = [&](uint16_t, uint16_t) { answered = true; };
    master.OnError = [&](uint8_t, uint8_t code) { failure = code; };
    master.ReadRegisters(start, count);
    // The answer timer ends every request with one notification; the limit only guards a closed port.
    timers.RunUntil([&] { return answered || failure != 0; }, master.AnswerTimeout() + 2000);
    master.OnRegistersRead = nullptr;
    master.OnError = nullptr;
    if (!answered) {
        // A failure still at 0 means no notification came before the limit, and that also counts
        // as no answer.
        problem = failure == link::kNoAnswer || failure == 0 ? "no answer"
                  : failure == link::kWrongAnswerLength      ? "an answer of the wrong length"
                  : failure == link::kCrcError               ? "an answer with a wrong checksum"
                                                             : "exception " + std::to_string(failure);
        return std::nullopt;
    }
    // Copies only the requested count from the start of the master's register buffer.
    link::TArrayOfRegisters values(master.Registers().begin(), master.Registers().begin() + count);
    return values;
}

}  // namespace

std::optional<TMeterInfo> Identify(link::TMODBUS& master, platform::EventLoop& timers, std::string& problem) {
    constexpr uint16_t kBlock = 22;  // the first generation's measurement block; the second has more
    const auto block = ReadBlock(master, timers, 0, kBlock, problem);
    if (!block)
        return std::nullopt;
    TMeterInfo info;
    info.Port = master.Settings().PortName;
    // The settings hold the rate's index, and the table turns it back into baud.
    info.Baud = link::BaudRates[master.Settings().BaudRate];
    info.Address = master.Settings().SlaveAddress;
    const uint16_t firmware = (*block)[3];
    // Firmware 65 and higher is the second generation, whose serial number sits in the same block,
    // so no second read is made.
    if (meter2::VersionNumber(firmware) >= kFirstSecondGeneration) {
        info.Generation = 2;
        info.Firmware = meter2::VersionText(firmware);
        info.SerialNumber = (*block)[meter2::reg::SerialNumber];
        return info;
    }
    info.Generation = 1;
    info.Firmware = meter1::FirmwareVersionText(*block);
    // If this second read fails, the whole identification is dropped, and ReadBlock has already
    // set problem.
    const auto serial = ReadBlock(master, timers, meter1::reg::SerialNumber, 1, problem);
    if (!serial)
        return std::nullopt;
    info.SerialNumber = (*serial)[0];
    return info;
}

std::string MeterLine(const TMeterInfo& info) {
    // For example "ttyUSB0 9600 baud, address 1: generation 2, firmware …, serial number 1234".
    return info.Port + " " + std::to_string(info.Baud) + " baud, address " + std::to_string(info.Address) +
           ": generation " + std::to_string(info.Generation) + ", firmware " + info.Firmware +
           ", serial number " + std::to_string(info.SerialNumber);
}

}  // namespace zid::cli
