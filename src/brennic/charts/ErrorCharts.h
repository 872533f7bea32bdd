#pragma once
#include <QChartView>
#include <array>

#include "brennic/charts/ChartKit.h"

class QLineSeries;

namespace zid::brennic {

/// The results panel's four charts: moisture over the row number (w black, w0 blue, w2 red) and
/// the errors of the old (black) and the new calibration (red) over the measured moisture, the
/// true moisture and the temperature.
class TErrorCharts {
public:
    enum TChart {
        MoistureVsTime = 0,
        ErrorVsMeasured = 1,
        ErrorVsTrue = 2,
        ErrorVsTemperature = 3,
        Count = 4
    };
    using TPairs = std::vector<std::pair<double, double>>;

    TErrorCharts();
    QChartView* View(int chart) const { return views_[static_cast<size_t>(chart)]; }

    void ClearAll();
    /// The old calibration's series: w and w0 over the rows, and the three error series.
    void ShowOld(const TPairs& w, const TPairs& w0, const std::array<TPairs, 3>& errors);
    /// The new calibration's series: w2 over the rows and the three error series.
    void ShowNew(const TPairs& w2, const std::array<TPairs, 3>& errors);
    int PointCount(int chart, int series) const;
    void ApplyLanguage(int language);

private:
    std::array<charts::TChartFrame, Count> frames_;
    std::array<QChartView*, Count> views_{};
    std::array<QLineSeries*, Count> black_{};
    std::array<QLineSeries*, Count> red_{};
    QLineSeries* blue_ = nullptr;
};

}  // namespace zid::brennic
