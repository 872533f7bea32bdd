/*
 * Rate-limits window read-outs with one shared timer. The timer runs only while pacing: Request
 * starts it and shows at once when it is off, and otherwise marks the read-out as pending. Each
 * timer tick shows the pending read-outs and keeps the timer running, or stops it after a tick
 * with nothing pending.
 */
#include "widgets/ReadoutPacer.h"

#include <algorithm>

namespace zid::widgets {

TReadoutPacer::TReadoutPacer(platform::TimerService& timers, int intervalMs) : timer_(timers.CreateTimer()) {
    timer_->SetInterval(intervalMs);
    timer_->SetOnTimer([this] { EndInterval(); });
}

TReadoutPacer::~TReadoutPacer() {
    // The handler captures this; it is cleared before the timer member is destroyed.
    timer_->SetOnTimer(nullptr);
}

int TReadoutPacer::Add(std::function<void()> show) {
    shows_.push_back(std::move(show));
    pending_.push_back(false);
    // shows_ and pending_ grow together, so the returned index is valid in both.
    return static_cast<int>(shows_.size()) - 1;
}

void TReadoutPacer::Request(int readout) {
    // An index never returned by Add is ignored.
    if (readout < 0 || readout >= static_cast<int>(shows_.size()))
        return;
    if (timer_->Enabled()) {
        pending_[readout] = true;
        return;
    }
    // Starting the timer before showing opens an interval, so changes made during or after this
    // show wait for its end.
    timer_->SetEnabled(true);
    shows_[readout]();
}

void TReadoutPacer::Forget(int readout) {
    if (readout >= 0 && readout < static_cast<int>(pending_.size()))
        pending_[readout] = false;
}

bool TReadoutPacer::Pending(int readout) const {
    return readout >= 0 && readout < static_cast<int>(pending_.size()) && pending_[readout];
}

void TReadoutPacer::EndInterval() {
    // A quiet interval ends the pacing, so the next change shows at once again.
    if (std::none_of(pending_.begin(), pending_.end(), [](bool pending) { return pending; })) {
        timer_->SetEnabled(false);
        return;
    }
    // Read-outs are shown in the order they were added, and the timer stays enabled for one more
    // interval.
    for (size_t i = 0; i < shows_.size(); ++i) {
        // Cleared before showing: a show may itself change what is shown next.
        if (!pending_[i])
            continue;
        pending_[i] = false;
        shows_[i]();
    }
}

}  // namespace zid::widgets
