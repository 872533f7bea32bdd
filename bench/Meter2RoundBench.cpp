// One polling round of the manager (seven requests) against the simulated second-generation
// meter over an in-memory line that delivers every byte at the time a wire at 115200 baud would,
// in virtual time. Reported: simulated milliseconds per round against the round's wire time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "link/PortSettings.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

using namespace zid;

namespace {

constexpr double kBaud = 115200;
constexpr double kBitsPerByte = 11;  // start, 8 data, parity or second stop, stop: the worst case
constexpr double kByteMs = kBitsPerByte * 1000 / kBaud;
constexpr double kTurnaroundMs = 2;

/// The line with wire timing: a request has crossed the wire after its bytes' time, the meter
/// turns round, and its reply arrives byte by byte at the line rate.
class TimedLink {
public:
    TimedLink() {
        sim.SetDrift(false);
        line.HoldAnswers(true);
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.BaudRate = 11;
        settings.TimeOut = 500;
        comm.SetSettings(settings);
        comm.OnRegistersRead = [this](uint16_t, uint16_t) { ++completed; };
        comm.OnSpectrumChunk = [this](uint16_t, uint16_t, uint8_t) { ++completed; };
        comm.OnTableReceived = [this](int, const meter2::TTableImage&) { ++completed; };
        comm.OnError = [this](uint8_t, uint8_t) { ++completed; };
        comm.Start();
    }

    /// One millisecond of virtual time on the line, the meter and the protocol object.
    void Step() {
        const size_t written = line.WrittenFrames().size();
        if (written > seenFrames_) {
            const size_t requestBytes = line.WrittenFrames().back().size();
            replyStart_ = now_ + requestBytes * kByteMs + kTurnaroundMs;
            released_ = 0;
            seenFrames_ = written;
        }
        ++now_;
        if (line.HeldBytes() > 0 && now_ >= replyStart_) {
            const auto due = static_cast<size_t>(std::floor((now_ - replyStart_) / kByteMs)) + 1;
            if (due > released_)
                released_ += line.ReleaseHeld(due - released_);
        }
        timers.Advance(1);
        sim.Advance(1);
    }

    /// The manager's round of seven requests; returns its simulated milliseconds.
    double Round() {
        completed = 0;
        const double start = now_;
        comm.ReadMeasurements();
        comm.ReadTableChecksums();
        comm.ReadSetup();
        comm.ReadTableCorrections();
        comm.ReadMoistureShifts();
        comm.RequestTable(table_);
        table_ = table_ % 2 + 1;
        comm.RequestSpectrumChunk();
        while (completed < 7)
            Step();
        return now_ - start;
    }

    size_t WireBytes() const {
        size_t bytes = 0;
        for (const auto& frame : line.WrittenFrames())
            bytes += frame.size();
        return bytes + replyBytes;
    }

    platform::VirtualTimers timers;
    metersim::TGenTwoMeter sim;
    size_t replyBytes = 0;
    testsupport::MemoryLine line{[this](const std::vector<uint8_t>& frame) {
        std::vector<uint8_t> reply = sim.HandleFrame(frame);
        replyBytes += reply.size();
        return reply;
    }};
    meter2::TZidurivaComm2 comm{line, timers};
    int completed = 0;

private:
    double now_ = 0;
    double replyStart_ = 0;
    size_t released_ = 0;
    size_t seenFrames_ = 0;
    int table_ = 1;
};

void BM_PollingRound115200(benchmark::State& state) {
    TimedLink link;
    double simulated = 0;
    int rounds = 0;
    for (auto _ : state) {
        simulated += link.Round();
        ++rounds;
    }
    const double wire = static_cast<double>(link.WireBytes()) * kByteMs;
    state.counters["sim_ms_per_round"] = simulated / rounds;
    state.counters["wire_ms_per_round"] = wire / rounds;
    state.counters["sim_over_wire"] = simulated / wire;
}
BENCHMARK(BM_PollingRound115200)->Unit(benchmark::kMillisecond);

}  // namespace
