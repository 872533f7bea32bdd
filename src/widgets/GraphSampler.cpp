/*
 * Turns moisture readings into timed graph points, starting the point list over when the span is
 * full and optionally averaging each reading with the ones before it.
 */
#include "widgets/GraphSampler.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace zid::widgets {

bool TGraphSampler::Add(double moisture) {
    // With 120 s at 8 per second, the 961st sample finds 960 and starts over as sample 1 at 0.125
    // s. A span shortened below the current count starts over on the next sample.
    const bool full = sampleCount_ >= timeSpan_ * rate_;
    if (full) {
        points_.clear();
        sampleCount_ = 0;
    }
    ++sampleCount_;
    points_.push_back({static_cast<double>(sampleCount_) / rate_, Averaged(moisture)});
    return full;
}

double TGraphSampler::Averaged(double moisture) {
    if (!averaging_)
        return moisture;
    recent_.push_back(moisture);
    // Only the last averageCount_ samples are kept. The average carries on across a start-over,
    // since only Restart, ForgetAverage and turning averaging off clear it.
    while (static_cast<int>(recent_.size()) > averageCount_)
        recent_.pop_front();
    return std::accumulate(recent_.begin(), recent_.end(), 0.0) / static_cast<double>(recent_.size());
}

void TGraphSampler::Restart() {
    points_.clear();
    recent_.clear();
    sampleCount_ = 0;
}

void TGraphSampler::SetPoints(std::vector<TGraphPoint> points) {
    points_ = std::move(points);
}

void TGraphSampler::SetTimeSpan(int seconds) {
    timeSpan_ = std::clamp(seconds, kMinTimeSpan, kMaxTimeSpan);
}

void TGraphSampler::SetAveraging(bool enabled, int count) {
    averaging_ = enabled;
    averageCount_ = std::clamp(count, kMinAverage, kMaxAverage);
    if (!averaging_)
        recent_.clear();
}

}  // namespace zid::widgets
