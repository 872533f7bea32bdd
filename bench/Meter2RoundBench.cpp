// One polling round of the manager (seven requests) against the simulated second-generation
// meter over the in-memory line, which carries every byte at 115200 baud in virtual time.
// Reported: simulated milliseconds per round against the round's wire time, with the setting
// "answer as soon as complete" on and off.
#include <benchmark/benchmark.h>

#include "link/LineTiming.h"
#include "link/PortSettings.h"
#include "meter-sim/GenTwoMeter.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

using namespace zid;

namespace {

constexpr int64_t kTurnaroundMicroseconds = 2000;
constexpr uint32_t kBaud = 115200;

class SimulatedLink {
public:
    explicit SimulatedLink(bool whenComplete) {
        sim.SetDrift(false);
        line.SetWireTiming(timers, kTurnaroundMicroseconds);
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.BaudRate = 11;  // 115200
        settings.TimeOut = 500;
        settings.AnswerWhenComplete = whenComplete;
        comm.SetSettings(settings);
        comm.OnRegistersRead = [this](uint16_t, uint16_t) { ++completed; };
        comm.OnSpectrumChunk = [this](uint16_t, uint16_t, uint8_t) { ++completed; };
        comm.OnTableReceived = [this](int, const meter2::TTableImage&) { ++completed; };
        comm.OnError = [this](uint8_t, uint8_t) { ++completed; };
        comm.Start();
    }

    /// The manager's round of seven requests; returns its simulated milliseconds.
    int64_t Round() {
        completed = 0;
        const int64_t start = timers.Now();
        comm.ReadMeasurements();
        comm.ReadTableChecksums();
        comm.ReadSetup();
        comm.ReadTableCorrections();
        comm.ReadMoistureShifts();
        comm.RequestTable(table_);
        table_ = table_ % 2 + 1;
        comm.RequestSpectrumChunk();
        while (completed < 7) {
            timers.Advance(1);
            sim.Advance(1);
        }
        return timers.Now() - start;
    }

    /// Every byte of the rounds so far, both ways, as 11-bit characters on the wire.
    double WireMilliseconds() const {
        size_t bytes = replyBytes;
        for (const auto& frame : line.WrittenFrames())
            bytes += frame.size();
        return static_cast<double>(link::WireMicroseconds(bytes, kBaud, 11)) / 1000;
    }

    platform::VirtualTimers timers;
    metersim::TGenTwoMeter sim;
    size_t replyBytes = 0;
    testsupport::MemoryLine line{[this](const std::vector<uint8_t>& frame) {
        std::vector<uint8_t> reply = sim.HandleFrame(frame);
        replyBytes += reply.size();
        return reply;
    }};
    meter2::TZidurivaComm2 comm{line, timers, &line};
    int completed = 0;

private:
    int table_ = 1;
};

void BM_PollingRound115200(benchmark::State& state) {
    SimulatedLink link(state.range(0) != 0);
    double simulated = 0;
    int rounds = 0;
    for (auto _ : state) {
        simulated += static_cast<double>(link.Round());
        ++rounds;
    }
    const double wire = link.WireMilliseconds();
    state.counters["sim_ms_per_round"] = simulated / rounds;
    state.counters["wire_ms_per_round"] = wire / rounds;
    state.counters["sim_over_wire"] = simulated / wire;
    state.SetLabel(state.range(0) != 0 ? "answer when complete" : "40 ms polls, 50 ms ticks");
}
BENCHMARK(BM_PollingRound115200)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
