#pragma once
#include <deque>
#include <vector>

#include "widgets/GraphPoint.h"

namespace zid::widgets {

/// The moisture graph's samples: eight a second (the station) or one (the manager), the x of
/// sample n is n / rate seconds, and the graph starts over when the time span is full. With averaging on,
/// each point is the mean of the last samples, so a noisy reading settles into a readable line.
class TGraphSampler {
public:
    static constexpr int kSamplesPerSecond = 8;
    static constexpr int kMinTimeSpan = 30;  ///< seconds
    static constexpr int kMaxTimeSpan = 600;
    static constexpr int kDefaultTimeSpan = 120;
    static constexpr int kMinAverage = 1;  ///< samples
    static constexpr int kMaxAverage = 64;
    static constexpr int kDefaultAverage = 4;

    explicit TGraphSampler(int samplesPerSecond = kSamplesPerSecond) : rate_(samplesPerSecond) {}
    int SamplesPerSecond() const { return rate_; }

    /// Adds a sample of the meter's moisture in percent; true when the graph started over first
    /// (the span was full), so that the new point is the first of a new graph.
    bool Add(double moisture);
    /// "Start New": no points, the sample counter at 0, the averaging forgotten.
    void Restart();
    /// A tick without a sample (the port is closed): the samples before it are not averaged
    /// into those after it.
    void ForgetAverage() { recent_.clear(); }
    /// Points read from a file; the sample counter is left as it is.
    void SetPoints(std::vector<TGraphPoint> points);

    /// Clamped to 30..600 seconds.
    void SetTimeSpan(int seconds);
    int TimeSpan() const { return timeSpan_; }
    /// `count` clamped to 1..64 samples.
    void SetAveraging(bool enabled, int count);
    bool AveragingEnabled() const { return averaging_; }
    int AveragingCount() const { return averageCount_; }

    const std::vector<TGraphPoint>& Points() const { return points_; }
    int SampleCount() const { return sampleCount_; }

private:
    double Averaged(double moisture);

    std::vector<TGraphPoint> points_;
    std::deque<double> recent_;
    int rate_;
    int sampleCount_ = 0;
    int timeSpan_ = kDefaultTimeSpan;
    bool averaging_ = false;
    int averageCount_ = kDefaultAverage;
};

}  // namespace zid::widgets
