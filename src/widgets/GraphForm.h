#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TranslatedTexts.h"
#include "widgets/GraphDecimator.h"
#include "widgets/GraphSampler.h"

class QChart;
class QChartView;
class QCheckBox;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QValueAxis;

namespace zid::platform {
class Timer;
class TimerService;
}  // namespace zid::platform

namespace zid::widgets {

/// The moisture graph window of the station and the configurator: it samples the meter's moisture
/// eight times a second, draws it as a thick line over a time span and starts over when the span is
/// full. It stays on top of the program's windows; closing it only hides it. The chart draws the
/// decimated points (TGraphDecimator), repainted at most every kRepaintIntervalMs and only when
/// they changed, so a long span costs no more than a short one.
class TGraphForm : public QWidget {
public:
    /// The current moisture in percent, or nothing while there is no open port to sample.
    using MoistureSource = std::function<std::optional<double>()>;

    static constexpr int kSampleIntervalMs = 1000 / TGraphSampler::kSamplesPerSecond;
    static constexpr int kMinScale = 5;  ///< percent, top of the moisture axis
    static constexpr int kMaxScale = 100;
    static constexpr int kScaleStep = 5;
    static constexpr int kTimeSpanStep = 10;  ///< seconds
    static constexpr int kRepaintIntervalMs = 250;
    /// Columns of the time axis before the chart has laid out its plot area.
    static constexpr int kDefaultColumns = 500;

    /// The sampling timer comes from `timers` and is enabled; `source` is asked at every tick.
    TGraphForm(platform::TimerService& timers, MoistureSource source, QWidget* parent = nullptr);
    ~TGraphForm() override;

    /// The sampling timer: the station enables it with receive mode and stops it for the fast
    /// spectrum, when the meter image is not read.
    void SetSampling(bool enabled);
    bool Sampling() const;

    /// "Start New": an empty graph from time 0.
    void StartNew();

    /// Top of the moisture axis, 5..100 %; also the spin edit `VertScaleEdit`.
    void SetVerticalScale(int percent);
    int VerticalScale() const;
    /// Length of the time axis, 30..600 s; also the spin edit `MaxTimeEdit`.
    void SetTimeSpan(int seconds);
    int TimeSpan() const;
    /// Each point the mean of the last `count` samples (settings "AverageEnable" and "Average").
    void SetAveraging(bool enabled, int count);
    bool AveragingEnabled() const;
    int AveragingCount() const;

    /// Writes the points into section "Graph" of a configuration file, keeping every other line.
    /// Throws platform::FileError.
    void WritePoints(const std::string& fileName) const;
    /// Replaces the graph by the points of section "Graph" (the sample counter stays). A value
    /// that is not two integers throws platform::ConvertError; the points before it are shown.
    void ReadPoints(const std::string& fileName);

    const std::vector<TGraphPoint>& Points() const { return sampler_.Points(); }
    int SampleCount() const { return sampler_.SampleCount(); }

    void ApplyLanguage(int language);

    /// The window was closed by the user (the station unchecks its menu item).
    std::function<void()> OnClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildChart();
    void RegisterTexts();
    void SampleTick();
    void ShowAllPoints();
    void ShowDecimated();
    void PlotAreaChanged();
    void ScaleChanged(int percent);
    void TimeSpanChanged(int seconds);
    void AveragingChanged();

    MoistureSource source_;
    std::unique_ptr<platform::Timer> timer_;
    std::unique_ptr<platform::Timer> repaintTimer_;
    TGraphSampler sampler_;
    TGraphDecimator decimator_;
    common::TranslatedTexts texts_;
    QPushButton* newButton_ = nullptr;
    QSpinBox* scaleEdit_ = nullptr;
    QSpinBox* timeEdit_ = nullptr;
    QCheckBox* averageBox_ = nullptr;
    QSpinBox* averageEdit_ = nullptr;
    QChart* chart_ = nullptr;
    QChartView* view_ = nullptr;
    QLineSeries* series_ = nullptr;
    QValueAxis* timeAxis_ = nullptr;
    QValueAxis* moistureAxis_ = nullptr;
};

}  // namespace zid::widgets
