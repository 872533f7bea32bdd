/*
 * Plays the meter side of the protocol tests. Answer drops frames that are too short or fail the
 * CRC, decodes the rest into a Request and logs it, then gives a one-shot scripted exception,
 * exception 2 for a range past the register array, or a read or write answer built on registers.
 * Writes pass through accept, may serve a spectrum chunk, and clear the command register so
 * commands finish at once. Read and Write build the expected Requests that tests compare with the
 * log.
 */
#include "FakeMeter.h"

#include "link/ModbusCrc.h"

namespace zid::meter1::test {
namespace {

// Registers travel high byte first.
uint16_t WordAt(const Bytes& frame, size_t at) {
    return static_cast<uint16_t>(frame[at] << 8 | frame[at + 1]);
}

void PutWord(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
}

// Grows the frame by two bytes for the CRC that AppendCrc computes over the payload before them.
Bytes WithCrc(Bytes bytes) {
    bytes.resize(bytes.size() + 2);
    link::AppendCrc(bytes.data(), bytes.size() - 2);
    return bytes;
}

// An empty value list in the pattern matches any written values, so FailNext can target a write
// without naming its data.
bool Matches(const Request& pattern, const Request& request) {
    return pattern.function == request.function && pattern.start == request.start &&
           pattern.count == request.count && (pattern.values.empty() || pattern.values == request.values);
}

}  // namespace

// Frames shorter than 8 bytes give a Request with function 0.
Request DecodeRequest(const Bytes& frame) {
    Request request;
    if (frame.size() < 8)
        return request;
    request.function = frame[1];
    request.start = WordAt(frame, 2);
    request.count = WordAt(frame, 4);
    // Values of a function 16 frame start at byte 7, after the byte count; the loop also stops at
    // the frame end, so a short frame yields fewer values than count.
    if (request.function == 16)
        for (size_t i = 0; i < request.count && 7 + 2 * i + 1 < frame.size(); ++i)
            request.values.push_back(WordAt(frame, 7 + 2 * i));
    return request;
}

Request Read(uint16_t start, uint16_t count) {
    return Request{3, start, count, {}};
}

// The count follows the number of values, as in a real function 16 request.
Request Write(uint16_t start, std::vector<uint16_t> values) {
    const auto count = static_cast<uint16_t>(values.size());
    return Request{16, start, count, std::move(values)};
}

FakeMeter::FakeMeter() : registers(reg::kRegisterCount, 0) {}

void FakeMeter::FailNext(const Request& request, uint8_t exceptionCode) {
    failure_ = {request, exceptionCode};
}

// Bad frames get an empty answer and are not logged.
Bytes FakeMeter::Answer(const Bytes& frame) {
    if (frame.size() < 8 || !link::CheckCrc(frame.data(), frame.size() - 2))
        return {};
    const Request request = DecodeRequest(frame);
    // Logged before any fault, so a failed request still counts in CountOf.
    requests.push_back(request);
    // The scripted failure fires once and is then cleared.
    if (failure_ && Matches(failure_->first, request)) {
        const uint8_t code = failure_->second;
        failure_.reset();
        return WithCrc({frame[0], static_cast<uint8_t>(request.function | 0x80), code});
    }
    // A range past the register array gets exception 2; the request was still logged.
    if (request.start + request.count > registers.size())
        return WithCrc({frame[0], static_cast<uint8_t>(request.function | 0x80), 2});
    return request.function == 3 ? ReadAnswer(request) : WriteAnswer(request);
}

Bytes FakeMeter::ReadAnswer(const Request& request) const {
    // Address byte 1, function 3, then the byte count, two per register.
    Bytes bytes = {1, 3, static_cast<uint8_t>(2 * request.count)};
    for (int i = 0; i < request.count; ++i)
        PutWord(bytes, registers[request.start + i]);
    return WithCrc(bytes);
}

Bytes FakeMeter::WriteAnswer(const Request& request) {
    // A refused write changes no register but is answered as done.
    if (accept(request)) {
        for (size_t i = 0; i < request.values.size(); ++i)
            registers[request.start + i] = request.values[i];
        // Runs after the values are stored, so it sees the channel and start just written.
        if (request.start == reg::SpectrumChannel)
            ServeSpectrumRequest();
        // Commands finish at once here: the meter clears its command register.
        if (request.start <= reg::CommandRegister && request.start + request.count > reg::CommandRegister)
            registers[reg::CommandRegister] = 0;
    }
    // The write answer echoes start and count.
    Bytes bytes = {1, 16};
    PutWord(bytes, request.start);
    PutWord(bytes, request.count);
    return WithCrc(bytes);
}

void FakeMeter::ServeSpectrumRequest() {
    const int channel = registers[reg::SpectrumChannel];
    // Channels outside 1..3, or spectrumReady false, leave the register as written, which the
    // master reads as still pending.
    if (channel < 1 || channel > 3 || !spectrumReady)
        return;
    registers[reg::SpectrumChannel] = static_cast<uint16_t>(80 + channel);
    const int start = registers[reg::SpectrumStart];
    const int step = registers[reg::ScanStep];
    // Fills SpectrumChunk values at start + i * step; for channel 1, start 1000, step 1 the
    // default curve gives 1000 to 1044.
    for (int i = 0; i < reg::SpectrumChunk; ++i)
        registers[reg::SpectrumValues + i] = curve(channel, start + i * step);
}

}  // namespace zid::meter1::test
