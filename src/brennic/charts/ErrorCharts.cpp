/*
 * Builds and fills the results panel's four line charts. The constructor gives each chart a frame,
 * a black and a red one-pixel line, a blue line on the moisture-over-rows chart only, and a view.
 * ShowOld fills the black lines and the blue one and ShowNew the red ones; each thins its data and
 * then refits every chart's axes. ClearAll empties every series, PointCount reads back how many
 * points a series holds, and ApplyLanguage retitles the charts and their axes.
 */
#include "brennic/charts/ErrorCharts.h"

#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include "common/TranslatedTexts.h"

namespace zid::brennic {

namespace {

// Passed to SetLinePoints: about 800 runs of neighbouring points each keep their lowest and
// highest point, so a series of 20000 rows draws about 1600 points.
constexpr size_t kLinePoints = 1600;  // about two per pixel of a wide chart

}  // namespace

TErrorCharts::TErrorCharts() {
    for (int chart = 0; chart < Count; ++chart) {
        const size_t c = static_cast<size_t>(chart);
        frames_[c] = charts::NewChart();
        // Results files run to thousands of rows: one-pixel lines without antialiasing draw them
        // at once.
        black_[c] = charts::AddLine(frames_[c], Qt::black, false, 0);
        if (chart == MoistureVsTime)
            blue_ = charts::AddLine(frames_[c], Qt::blue, false, 0);
        red_[c] = charts::AddLine(frames_[c], Qt::red, false, 0);
        views_[c] = new QChartView(frames_[c].Chart);
        // Fitting a chart that has no points yet gives its axes the unit range before any data
        // arrives.
        charts::FitAxes(frames_[c]);
    }
}

void TErrorCharts::ClearAll() {
    for (int chart = 0; chart < Count; ++chart) {
        black_[static_cast<size_t>(chart)]->clear();
        red_[static_cast<size_t>(chart)]->clear();
        charts::FitAxes(frames_[static_cast<size_t>(chart)]);
    }
    blue_->clear();
}

void TErrorCharts::ShowOld(const TPairs& w, const TPairs& w0, const std::array<TPairs, 3>& errors) {
    charts::SetLinePoints(black_[MoistureVsTime], w, kLinePoints);
    charts::SetLinePoints(blue_, w0, kLinePoints);
    // Error charts 1..3 take errors[0..2], so ErrorVsMeasured reads errors[0] and
    // ErrorVsTemperature reads errors[2].
    for (int chart = ErrorVsMeasured; chart < Count; ++chart)
        charts::SetLinePoints(black_[static_cast<size_t>(chart)], errors[static_cast<size_t>(chart - 1)],
                              kLinePoints);
    for (const auto& frame : frames_)
        charts::FitAxes(frame);
}

void TErrorCharts::ShowNew(const TPairs& w2, const std::array<TPairs, 3>& errors) {
    charts::SetLinePoints(red_[MoistureVsTime], w2, kLinePoints);
    for (int chart = ErrorVsMeasured; chart < Count; ++chart)
        charts::SetLinePoints(red_[static_cast<size_t>(chart)], errors[static_cast<size_t>(chart - 1)],
                              kLinePoints);
    for (const auto& frame : frames_)
        charts::FitAxes(frame);
}

int TErrorCharts::PointCount(int chart, int series) const {
    const size_t c = static_cast<size_t>(chart);
    // Series 0 is the chart's black line and 1 its red one; any other value reads the single blue
    // line, whichever chart is named.
    const QLineSeries* line = series == 0 ? black_[c] : series == 1 ? red_[c] : blue_;
    return static_cast<int>(line->count());
}

void TErrorCharts::ApplyLanguage(int language) {
    using common::T1;
    const QString moisture = T1(88, language) + ", %";
    const QString error = T1(205, language) + ", % (abs)";
    const QString bottoms[Count] = {T1(153, language), moisture, moisture,
                                    T1(92, language) + " (" + T1(93, language) + " C)"};
    for (int chart = 0; chart < Count; ++chart) {
        const auto& frame = frames_[static_cast<size_t>(chart)];
        frame.Chart->setTitle(T1(200 + chart, language));
        frame.Bottom->setTitleText(bottoms[chart]);
        frame.Left->setTitleText(chart == MoistureVsTime ? moisture : error);
    }
}

}  // namespace zid::brennic
