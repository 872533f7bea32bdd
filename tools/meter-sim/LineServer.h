#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "meter-sim/FrameSplitter.h"
#include "meter-sim/SimLine.h"
#include "meter-sim/SimulatedMeter.h"

namespace zid::metersim {

/// Serves a meter model on a line: splits the incoming bytes into requests, writes the answers
/// and the fast-stream bytes, lets real time drive the model's simulated time, and follows the
/// meter when it changes its baud rate or stop bits (after the answer that carried the command).
class TLineServer {
public:
    using Clock = std::chrono::steady_clock;

    /// `emulateWire`: let every answer start only after its request would have crossed a wire at
    /// the meter's baud rate and the meter's turnaround, then hand it out byte by byte at that
    /// rate, so a pseudo-terminal feels like a real line (a long answer at a low rate arrives
    /// over many polls of the master).
    TLineServer(TSimulatedMeter& meter, TSimLine& line, bool emulateWire);

    /// Waits at most `timeoutMs` for the line, answers what has arrived and moves simulated time
    /// on. False when the line failed; LastError says why.
    bool RunOnce(int timeoutMs);
    const std::string& LastError() const { return lastError_; }

private:
    struct TOutput {
        Clock::time_point due;  ///< of the first byte
        std::vector<uint8_t> bytes;
        Clock::duration byteTime{};  ///< between bytes; zero hands them out at once
        size_t sent = 0;
        bool lineChanges = false;  ///< the meter takes a new baud rate once this is out
    };

    /// When the next byte of the first output is due.
    Clock::time_point NextDue() const;
    int PollTimeout(int timeoutMs, Clock::time_point now) const;
    bool ReadLine(Clock::time_point now);
    void AnswerRequests(Clock::time_point now);
    void AdvanceMeter(Clock::time_point now);
    bool WriteDueOutput(Clock::time_point now);
    void FollowMeterLine();
    Clock::duration ByteTime() const;
    bool Fail(const std::string& what);

    TSimulatedMeter& meter_;
    TSimLine& line_;
    bool emulateWire_;
    TFrameSplitter splitter_;
    std::deque<TOutput> outputs_;
    size_t queuedBytes_ = 0;
    Clock::time_point lastInput_;
    Clock::time_point lastAdvance_;
    std::string lastError_;
};

}  // namespace zid::metersim
