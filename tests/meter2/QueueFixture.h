/*
 * Shared fixture for the queue tests. The protocol object's callbacks all write to one
 * time-stamped event list, and the line's far end records each request and hands back the next
 * scripted answer. A test scripts answers with Answer, queues requests, calls Start and advances
 * the virtual timers. It then compares the events and the recorded requests.
 */
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ReplyFrames.h"
#include "link/PortSettings.h"
#include "meter2/ZidurivaComm2.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

namespace zid::meter2::test {

/// The protocol object on an in-memory line whose far end answers from a script (an empty
/// answer is silence), with every event logged as "<ms> <event>" in virtual time.
class QueueFixture : public ::testing::Test {
protected:
    static constexpr int kTimeoutMs = 200;  ///< five polls

    QueueFixture() {
        link::TPortSettings settings;
        settings.PortName = "ttyS0";
        settings.TimeOut = kTimeoutMs;
        comm.SetSettings(settings);
        comm.OnError = [this](uint8_t f, uint8_t c) {
            Log("error " + std::to_string(f) + " " + std::to_string(c));
        };
        comm.OnRegistersRead = [this](uint16_t s, uint16_t c) {
            Log("read " + std::to_string(s) + " " + std::to_string(c));
        };
        comm.OnRegistersWritten = [this](uint16_t s, uint16_t c) {
            Log("written " + std::to_string(s) + " " + std::to_string(c));
        };
        comm.OnSpectrumChunk = [this](uint16_t first, uint16_t step, uint8_t count) {
            Log("chunk " + std::to_string(first) + " " + std::to_string(step) + " " + std::to_string(count));
        };
        comm.OnTableReceived = [this](int table, const TTableImage&) {
            Log("table " + std::to_string(table));
        };
    }

    void Log(const std::string& event) { events.push_back(std::to_string(timers.Now()) + " " + event); }
    // Builds a completion callback that logs its name and both reported values, e.g. "260 done 0
    // 0".
    TDoneEvent Done(const std::string& name) {
        return [this, name](int a, int b) { Log(name + " " + std::to_string(a) + " " + std::to_string(b)); };
    }
    void Answer(std::vector<Bytes> answers) { script.insert(script.end(), answers.begin(), answers.end()); }

    platform::VirtualTimers timers;
    std::deque<Bytes> script;
    std::vector<Bytes> requests;
    // Each request is recorded before the script is consulted, so requests also counts the retries
    // that got no answer.
    testsupport::MemoryLine line{[this](const Bytes& request) {
        requests.push_back(request);
        if (script.empty())
            return Bytes{};
        Bytes answer = script.front();
        script.pop_front();
        return answer;
    }};
    // Declared after line and timers because members are built in declaration order and comm is
    // constructed from both.
    TZidurivaComm2 comm{line, timers};
    std::vector<std::string> events;
};

}  // namespace zid::meter2::test
