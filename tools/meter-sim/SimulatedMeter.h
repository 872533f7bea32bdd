#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zid::metersim {

/// A simulated meter as the line server sees it: request bytes in, answer bytes out, simulated
/// time through Advance. The first- and second-generation models are siblings under it, so one
/// line server, one frame splitter and one tool serve either.
class TSimulatedMeter {
public:
    virtual ~TSimulatedMeter() = default;

    /// One complete request, CRC included. Returns the answer, or nothing when a meter keeps
    /// silent (another address, a broadcast, a bad CRC). A new address or baud rate commanded by
    /// the request holds from the next request on.
    virtual std::vector<uint8_t> HandleFrame(const uint8_t* frame, size_t length) = 0;
    std::vector<uint8_t> HandleFrame(const std::vector<uint8_t>& frame) {
        return HandleFrame(frame.data(), frame.size());
    }
    /// Moves simulated time on by `milliseconds`.
    virtual void Advance(int milliseconds) = 0;
    /// Bytes the meter sends without being asked (a fast stream), in order; the meter forgets them.
    virtual std::vector<uint8_t> TakeStreamBytes() { return {}; }

    virtual uint8_t Address() const = 0;
    /// Index into the port settings' rate table.
    virtual uint8_t BaudIndex() const = 0;
    virtual bool OneStopBit() const = 0;
};

}  // namespace zid::metersim
