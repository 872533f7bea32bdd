#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "meter1/RegisterMap.h"

/// A scripted first-generation meter for the protocol tests: it answers function 3 and 16 from
/// its own register array, hands out spectrum chunks, and fails chosen requests on demand.
namespace zid::meter1::test {

using Bytes = std::vector<uint8_t>;

/// A request as the master wrote it.
struct Request {
    uint8_t function = 0;
    uint16_t start = 0;
    uint16_t count = 0;
    std::vector<uint16_t> values;  ///< written values (function 16)

    bool operator==(const Request&) const = default;
};

Request DecodeRequest(const Bytes& frame);
Request Read(uint16_t start, uint16_t count);
Request Write(uint16_t start, std::vector<uint16_t> values);

class FakeMeter {
public:
    FakeMeter();
    Bytes Answer(const Bytes& frame);

    std::vector<uint16_t> registers;
    /// The requests seen, in order.
    std::vector<Request> requests;
    /// A spectrum request is answered ready (80 + channel) at once; otherwise it stays pending.
    bool spectrumReady = true;
    /// Curve value the meter reports for a channel (1..3) at a frequency code.
    std::function<uint16_t(int channel, int code)> curve = [](int channel, int code) {
        return static_cast<uint16_t>(channel * 1000 + code % 1000);
    };
    /// Consulted before a write is stored: false drops the values (the meter refuses them), but
    /// the write is still answered as done.
    std::function<bool(const Request&)> accept = [](const Request&) { return true; };

    /// The next request equal to `request` (values ignored when empty) gets this exception code.
    void FailNext(const Request& request, uint8_t exceptionCode);

private:
    Bytes ReadAnswer(const Request& request) const;
    Bytes WriteAnswer(const Request& request);
    void ServeSpectrumRequest();

    std::optional<std::pair<Request, uint8_t>> failure_;
};

}  // namespace zid::meter1::test
