#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "link/PortSettings.h"
#include "meter-sim/GenOneMeter.h"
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
