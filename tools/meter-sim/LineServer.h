#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "meter-sim/FrameSplitter.h"
#include "meter-sim/GenOneMeter.h"
#include "meter-sim/SimLine.h"

namespace zid::metersim {

/// Serves a meter model on a line: splits the incoming bytes into requests, writes the answers
/// and the fast-stream bytes, lets real time drive the model's simulated time, and follows the
/// meter when it changes its baud rate or stop bits (after the answer that carried the command).
class TLineServer {
public:
    using Clock = std::chrono::steady_clock;

    /// `emulateWire`: hold every answer back as long as its request and the answer itself would
    /// take on a wire at the meter's baud rate, so a pseudo-terminal feels like a real line.
    TLineServer(TGenOneMeter& meter, TSimLine& line, bool emulateWire);

    /// Waits at most `timeoutMs` for the line, answers what has arrived and moves simulated time
    /// on. False when the line failed; LastError says why.
    bool RunOnce(int timeoutMs);
    const std::string& LastError() const { return lastError_; }

private:
    struct TOutput {
        Clock::time_point due;
        std::vector<uint8_t> bytes;
        size_t sent = 0;
        bool lineChanges = false;  ///< the meter takes a new baud rate once this is out
    };

    int PollTimeout(int timeoutMs, Clock::time_point now) const;
    bool ReadLine(Clock::time_point now);
    void AnswerRequests(Clock::time_point now);
    void AdvanceMeter(Clock::time_point now);
    bool WriteDueOutput(Clock::time_point now);
    void FollowMeterLine();
    Clock::duration ByteTime() const;
    bool Fail(const std::string& what);

    TGenOneMeter& meter_;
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
