#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FakeMeter.h"
#include "link/PortSettings.h"
#include "meter1/ZidurivaComm.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::meter1::test {

/// A protocol object on an open in-memory line to a FakeMeter, in virtual time. Every request
/// takes one answer time (100 ms), so Advance(100 × n) processes n answers.
class CycleFixture : public ::testing::Test {
protected:
    static constexpr int kAnswerMs = 100;
    static constexpr int kRussian = 1;

    CycleFixture() {
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.TimeOut = kAnswerMs;
        comm.SetSettings(settings);
        comm.SetLanguage(kRussian);
        comm.OnError = [this](uint8_t function, uint8_t code) { errors.emplace_back(function, code); };
        comm.OnMessage = [this](const std::string& text) { messages.push_back(text); };
        comm.OnProgress = [this](int percent) { progress.push_back(percent); };
    }

    /// Processes `answers` answers of the cycle.
    void Answers(int answers) { timers.Advance(static_cast<int64_t>(kAnswerMs) * answers); }
    /// Runs until `done` or `limitMs` of virtual time have passed; returns done().
    template <typename Done>
    bool RunUntil(Done done, int limitMs = 60000) {
        for (int elapsed = 0; elapsed < limitMs && !done(); elapsed += 10)
            timers.Advance(10);
        return done();
    }
    /// Requests the meter saw from position `from` on.
    std::vector<Request> RequestsFrom(size_t from) const {
        return {meter.requests.begin() + static_cast<std::ptrdiff_t>(std::min(from, meter.requests.size())),
                meter.requests.end()};
    }
    size_t CountOf(const Request& request) const {
        return static_cast<size_t>(std::count(meter.requests.begin(), meter.requests.end(), request));
    }
    void SetScan(uint16_t start, uint16_t end, uint16_t step) {
        meter.registers[reg::ScanStart] = start;
        meter.registers[reg::ScanEnd] = end;
        meter.registers[reg::ScanStep] = step;
    }

    platform::VirtualTimers timers;
    FakeMeter meter;
    testsupport::MemoryLine line{[this](const Bytes& frame) { return meter.Answer(frame); }};
    TZidurivaComm comm{line, timers};
    std::vector<std::pair<int, int>> errors;
    std::vector<std::string> messages;
    std::vector<int> progress;
};

}  // namespace zid::meter1::test
