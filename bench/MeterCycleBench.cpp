#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "link/PortSettings.h"
#include "meter-sim/GenOneMeter.h"
#include "meter1/AnswerTime.h"
#include "meter1/ZidurivaComm.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

using namespace zid;

namespace {

constexpr int kAnswerMs = 100;

/// The protocol object on an in-memory line to the simulated meter.
struct SimulatedLink {
    SimulatedLink() {
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.TimeOut = kAnswerMs;
        comm.SetSettings(settings);
    }
    platform::VirtualTimers timers;
    metersim::TGenOneMeter sim;
    testsupport::MemoryLine line{
        [this](const std::vector<uint8_t>& frame) { return sim.HandleFrame(frame); }};
    meter1::TZidurivaComm comm{line, timers};
};

/// Eleven requests, answers and notifications: one round of the exchange cycle.
void BM_ExchangeCycle(benchmark::State& state) {
    SimulatedLink link;
    link.comm.RestartCycle();
    for (auto _ : state) {
        link.timers.Advance(meter1::TZidurivaComm::kCycleSteps * kAnswerMs);
        link.sim.Advance(meter1::TZidurivaComm::kCycleSteps * kAnswerMs);
    }
    benchmark::DoNotOptimize(link.comm.MeterImage.data());
}
BENCHMARK(BM_ExchangeCycle);

/// The protocol object against the simulated meter on a line that carries bytes at its rate in
/// virtual time, with the answer taken when complete (the watch of the line) or after the whole
/// answer time; the answer time is the one the dialogs propose for the rate.
struct TimedLink {
    TimedLink(uint8_t baudIndex, bool answerWhenComplete) {
        line.SetWireTiming(timers);
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.BaudRate = baudIndex;
        settings.TimeOut = static_cast<uint16_t>(meter1::ProposedAnswerTime(baudIndex));
        settings.AnswerWhenComplete = answerWhenComplete;
        comm.SetSettings(settings);
        comm.OnRegistersRead = [this](uint16_t, uint16_t) { StepDone(); };
        comm.OnRegistersWritten = [this](uint16_t, uint16_t) { StepDone(); };
        comm.OnError = [this](uint8_t, uint8_t) {
            ++errors;
            StepDone();
        };
    }
    void StepDone() {
        if (comm.CycleStep() == meter1::TZidurivaComm::kCycleSteps)
            ++cycles;
    }
    /// Runs one whole exchange cycle; the meter's own time follows the line's.
    void RunCycle() {
        const int64_t target = cycles + 1;
        while (cycles < target) {
            timers.Advance(1);
            if (timers.Now() % 100 == 0)
                sim.Advance(100);
        }
    }

    platform::VirtualTimers timers;
    metersim::TGenOneMeter sim;
    int64_t wireMicroseconds = 0;  ///< requests and answers, as the line carried them
    testsupport::MemoryLine line{[this](const std::vector<uint8_t>& frame) {
        std::vector<uint8_t> answer = sim.HandleFrame(frame);
        wireMicroseconds += line.WireMicroseconds(frame.size()) + line.WireMicroseconds(answer.size());
        return answer;
    }};
    meter1::TZidurivaComm comm{line, timers, &line};
    int64_t cycles = 0;
    int64_t errors = 0;
};

/// One exchange cycle's time on the line divided by its wire time (bytes only, no gaps), at 9600
/// and 115200 baud, with "Answer as soon as complete" on and off. CPU time is the simulation's.
void BM_CycleTimeOverWireTime(benchmark::State& state) {
    TimedLink link(static_cast<uint8_t>(state.range(0)), state.range(1) != 0);
    link.comm.RestartCycle();
    link.RunCycle();  // the first cycle starts the sweep
    const int64_t startTime = link.timers.NowMicroseconds();
    const int64_t startWire = link.wireMicroseconds;
    const int64_t startCycles = link.cycles;
    for (auto _ : state)
        link.RunCycle();
    const double cycles = static_cast<double>(link.cycles - startCycles);
    const double cycleMs = static_cast<double>(link.timers.NowMicroseconds() - startTime) / 1000.0 / cycles;
    const double wireMs = static_cast<double>(link.wireMicroseconds - startWire) / 1000.0 / cycles;
    state.counters["baud"] = link::BaudRates[static_cast<size_t>(state.range(0))];
    state.counters["answer_ms"] = link.comm.AnswerTimeout();
    state.counters["cycle_ms"] = cycleMs;
    state.counters["wire_ms"] = wireMs;
    state.counters["cycle/wire"] = cycleMs / wireMs;
    state.counters["errors"] = static_cast<double>(link.errors);
}
BENCHMARK(BM_CycleTimeOverWireTime)
    ->ArgNames({"baud_index", "when_complete"})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Args({11, 1})
    ->Args({11, 0})
    ->Iterations(200);

std::string BenchFile() {
    return (std::filesystem::temp_directory_path() / ("meter1_bench_" + std::to_string(::getpid()) + ".cfg"))
        .string();
}

void FillFullSpectrum(meter1::TZidurivaComm& comm) {
    for (int code = 0; code < meter1::kSpectrumPoints; ++code) {
        comm.LiveSpectrum[code] =
            meter1::TSpectrumPoint{static_cast<uint16_t>(code), static_cast<uint16_t>(code % 4096),
                                   static_cast<uint16_t>((code * 3) % 4096), 1000};
    }
}

/// Saving over an existing file updates every key in place.
void BM_SaveConfigFileFullSpectrum(benchmark::State& state) {
    SimulatedLink link;
    FillFullSpectrum(link.comm);
    const std::string file = BenchFile();
    for (auto _ : state)
        link.comm.SaveConfigFile("Korvel 4.3", file);
    std::filesystem::remove(file);
}
BENCHMARK(BM_SaveConfigFileFullSpectrum)->Unit(benchmark::kMillisecond);

void BM_LoadConfigFileFullSpectrum(benchmark::State& state) {
    SimulatedLink link;
    FillFullSpectrum(link.comm);
    const std::string file = BenchFile();
    link.comm.SaveConfigFile("Korvel 4.3", file);
    for (auto _ : state)
        benchmark::DoNotOptimize(link.comm.LoadConfigFile(file, false));
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadConfigFileFullSpectrum)->Unit(benchmark::kMillisecond);

}  // namespace
