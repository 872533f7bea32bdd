#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/Timer.h"

namespace zid::widgets {

/// Paces a window's read-outs, which the line would otherwise refresh dozens of times a second
/// (every text change lays out and repaints the window). The first change after a quiet interval
/// shows at once; changes within the interval show together at its end, each read-out once and
/// from the values current then. One pacer per window, so all its read-outs share one timer.
class TReadoutPacer {
public:
    /// Five times a second: the values stay current within a fraction of a second.
    static constexpr int kIntervalMs = 200;

    explicit TReadoutPacer(platform::TimerService& timers, int intervalMs = kIntervalMs);
    ~TReadoutPacer();
    TReadoutPacer(const TReadoutPacer&) = delete;
    TReadoutPacer& operator=(const TReadoutPacer&) = delete;

    /// A read-out, shown by `show`; the number returned requests it.
    int Add(std::function<void()> show);
    /// The read-out's values changed.
    void Request(int readout);
    /// A change not shown yet is forgotten (what it would show no longer applies).
    void Forget(int readout);
    bool Pending(int readout) const;

private:
    void EndInterval();

    std::unique_ptr<platform::Timer> timer_;
    std::vector<std::function<void()>> shows_;
    std::vector<bool> pending_;
};

}  // namespace zid::widgets
