/*
 * Builds and runs the moisture graph window. A timer asks the source for a reading every
 * kSampleIntervalMs, TGraphSampler turns the readings into timed points, and TGraphDecimator
 * reduces those to at most two points per pixel column of the plot. A second timer acts as a
 * one-shot repaint: SampleTick arms it only when the decimated points changed, and ShowDecimated
 * disarms it and replaces the series. The span, scale and averaging controls feed the sampler and
 * the axes. A new plot width or a new span rebuilds the decimation from every sampled point.
 * Points can be saved to and read from a configuration file's graph section.
 */
#include "widgets/GraphForm.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValueAxis>
#include <utility>

#include "platform/IniFile.h"
#include "platform/Timer.h"
#include "widgets/GraphSection.h"

namespace zid::widgets {
namespace {

constexpr int kCaption = 26;          // "Moisture graph"
constexpr int kStartNew = 39;         // "Start New"
constexpr int kAveraging = 40;        // "Averaging"
constexpr int kMeasuringTime = 41;    // "Measuring time in seconds"
constexpr int kAveragingFactor = 42;  // "Averaging factor"
constexpr int kMaximumMoisture = 43;  // "The maximum humidity"
constexpr int kSeconds = 168;         // "sec"

constexpr int kLineWidth = 4;

/// A tick interval that gives about six labelled ticks on an axis from 0 to `range`.
double TickInterval(int range) {
    // Integer division picks the first step that gives at most six intervals. For 120 s, 120/10 =
    // 12 is too many and 120/20 = 6 fits, so ticks fall at 0, 20 … 120. For 100 %, 100/20 = 5 also
    // gives a step of 20.
    for (const int step : {1, 2, 5, 10, 20, 25, 50, 100, 200})
        if (range / step <= 6)
            return step;
    return 500;
}

// The range also clamps every value set later, and SetVerticalScale and SetTimeSpan rely on that
// clamped value.
QSpinBox* NamedSpinBox(const char* name, int minimum, int maximum, int step, QWidget* parent) {
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(minimum, maximum);
    edit->setSingleStep(step);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// The axis runs from 0 to `maximum`, with ticks anchored at 0 (set in BuildChart) every
// TickInterval units.
void SetAxisRange(QValueAxis* axis, int maximum) {
    axis->setRange(0, maximum);
    axis->setTickInterval(TickInterval(maximum));
}

}  // namespace

TGraphForm::TGraphForm(platform::TimerService& timers, MoistureSource source, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      source_(std::move(source)),
      timer_(timers.CreateTimer()),
      repaintTimer_(timers.CreateTimer()) {
    setObjectName("GraphForm");
    // The decimator needs a span and a column count before the chart is laid out; PlotAreaChanged
    // replaces kDefaultColumns with the plot's pixel width once that width is known.
    decimator_.Reset(TGraphSampler::kDefaultTimeSpan, kDefaultColumns);
    repaintTimer_->SetInterval(kRepaintIntervalMs);
    // Each repaint tick draws the decimated points, and ShowDecimated switches this timer off
    // again, so it fires once for each arming.
    repaintTimer_->SetOnTimer([this] { ShowDecimated(); });
    // The chart is built before the controls, and both before the Set calls below, because those
    // calls reach the axes and the series through ScaleChanged and TimeSpanChanged.
    BuildChart();
    BuildControls();
    RegisterTexts();
    SetVerticalScale(kMaxScale);
    SetTimeSpan(TGraphSampler::kDefaultTimeSpan);
    SetAveraging(false, TGraphSampler::kDefaultAverage);
    resize(520, 320);
    // Sampling starts only after the controls and the sampler are set, so the first tick already
    // uses the default span and averaging.
    timer_->SetInterval(kSampleIntervalMs);
    timer_->SetOnTimer([this] { SampleTick(); });
    timer_->SetEnabled(true);
    ApplyLanguage(0);
}

TGraphForm::~TGraphForm() {
    // The callbacks capture this, and timer_ and repaintTimer_ are destroyed after sampler_ and
    // decimator_; clearing the callbacks keeps a late tick from reaching members that are already
    // destroyed.
    timer_->SetOnTimer(nullptr);
    repaintTimer_->SetOnTimer(nullptr);
}

void TGraphForm::BuildChart() {
    series_ = new QLineSeries;
    QPen pen{QColor(Qt::darkBlue)};  // navy
    pen.setWidth(kLineWidth);
    series_->setPen(pen);
    series_->setPointsVisible(false);

    chart_ = new QChart;
    chart_->addSeries(series_);
    chart_->legend()->hide();
    chart_->setMargins(QMargins(2, 2, 2, 2));
    chart_->setBackgroundRoundness(0);
    // Both axes belong to the chart, and they are added to it before the series is attached to
    // them.
    timeAxis_ = new QValueAxis(chart_);
    moistureAxis_ = new QValueAxis(chart_);
    for (QValueAxis* axis : {timeAxis_, moistureAxis_}) {
        // Dynamic ticks anchored at 0 put labels on multiples of the interval from SetAxisRange,
        // and "%g" prints 20 rather than 20.000.
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setLabelFormat("%g");
    }
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(moistureAxis_, Qt::AlignLeft);
    series_->attachAxis(timeAxis_);
    series_->attachAxis(moistureAxis_);

    // This is connected before the view exists, so the plot's first layout already reaches
    // PlotAreaChanged and sets the column count.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { PlotAreaChanged(); });
    view_ = new QChartView(chart_, this);
    view_->setObjectName("GraphChart");
    view_->setRenderHint(QPainter::Antialiasing);
}

void TGraphForm::BuildControls() {
    newButton_ = new QPushButton(this);
    newButton_->setObjectName("BtnNewGraph");
    newButton_->setAutoDefault(false);
    scaleEdit_ = NamedSpinBox("VertScaleEdit", kMinScale, kMaxScale, kScaleStep, this);
    scaleEdit_->setSuffix(" %");
    timeEdit_ = NamedSpinBox("MaxTimeEdit", TGraphSampler::kMinTimeSpan, TGraphSampler::kMaxTimeSpan,
                             kTimeSpanStep, this);
    averageBox_ = new QCheckBox(this);
    averageBox_->setObjectName("AverageBox");
    averageEdit_ =
        NamedSpinBox("AverageEdit", TGraphSampler::kMinAverage, TGraphSampler::kMaxAverage, 1, this);

    auto* controls = new QHBoxLayout;
    controls->addWidget(newButton_);
    controls->addStretch();
    controls->addWidget(averageBox_);
    controls->addWidget(averageEdit_);
    controls->addSpacing(12);
    controls->addWidget(scaleEdit_);
    controls->addWidget(timeEdit_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(controls);
    layout->addWidget(view_, 1);
    setMinimumSize(360, 220);

    // Each control calls its handler on a change; the Set methods also call the handlers
    // themselves, because a spin box emits valueChanged only when its value actually changes.
    connect(newButton_, &QPushButton::clicked, this, [this] { StartNew(); });
    connect(scaleEdit_, &QSpinBox::valueChanged, this, [this](int value) { ScaleChanged(value); });
    connect(timeEdit_, &QSpinBox::valueChanged, this, [this](int value) { TimeSpanChanged(value); });
    // Both averaging controls share one handler, which reads the current state of both.
    connect(averageBox_, &QCheckBox::toggled, this, [this] { AveragingChanged(); });
    connect(averageEdit_, &QSpinBox::valueChanged, this, [this] { AveragingChanged(); });
}

void TGraphForm::RegisterTexts() {
    texts_.AddTitle(this, kCaption);
    texts_.Add(newButton_, kStartNew);
    texts_.Add(averageBox_, kAveraging);
    texts_.AddHint(averageEdit_, kAveragingFactor);
    texts_.AddHint(timeEdit_, kMeasuringTime);
    texts_.AddHint(scaleEdit_, kMaximumMoisture);
    // The seconds unit becomes the time edit's suffix, with a leading space, each time a language
    // is applied.
    QSpinBox* timeEdit = timeEdit_;
    texts_.Add([timeEdit](const QString& text) { timeEdit->setSuffix(" " + text); }, common::MessageTable::T1,
               kSeconds);
}

void TGraphForm::SetSampling(bool enabled) {
    timer_->SetEnabled(enabled);
}

bool TGraphForm::Sampling() const {
    return timer_->Enabled();
}

void TGraphForm::SampleTick() {
    // With no source or no reading, no point is added, so the graph's time stands still, and the
    // running average is dropped so that readings from before the gap are not mixed with those
    // after it.
    const std::optional<double> moisture = source_ ? source_() : std::nullopt;
    if (!moisture) {
        sampler_.ForgetAverage();
        return;
    }
    // A full span starts the graph over: the decimator restarts with the same column count and the
    // drawn line is cleared at once, while the new first point follows with the next repaint.
    if (sampler_.Add(*moisture)) {
        decimator_.Reset(sampler_.TimeSpan(), decimator_.Columns());
        series_->clear();
    }
    // Most samples change nothing that shows; the others are drawn with the next repaint.
    if (decimator_.Add(sampler_.Points().back()) < decimator_.Shown().size())
        repaintTimer_->SetEnabled(true);
}

void TGraphForm::StartNew() {
    sampler_.Restart();
    decimator_.Reset(sampler_.TimeSpan(), decimator_.Columns());
    // Nothing is left to draw, so a pending repaint is cancelled.
    repaintTimer_->SetEnabled(false);
    series_->clear();
}

void TGraphForm::ShowAllPoints() {
    // Decimates every sampled point afresh and draws the result at once, without waiting for the
    // repaint timer.
    decimator_.Rebuild(sampler_.Points());
    ShowDecimated();
}

void TGraphForm::ShowDecimated() {
    // Disarming first makes this the single repaint for every change since the timer was armed;
    // replace swaps the whole series in one update.
    repaintTimer_->SetEnabled(false);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(decimator_.Shown().size()));
    for (const TGraphPoint& point : decimator_.Shown())
        points.append({point.Seconds, point.Moisture});
    series_->replace(points);
}

void TGraphForm::PlotAreaChanged() {
    // One column per pixel of the plot: a resized window gets its points again.
    const int columns = static_cast<int>(chart_->plotArea().width());
    // A width of zero or less comes before the chart is laid out, and an unchanged width skips the
    // rebuild. Example: a plot 480 pixels wide gives 480 columns, each covering 0.25 s of a 120 s
    // span, which is about two samples.
    if (columns <= 0 || columns == decimator_.Columns())
        return;
    decimator_.Reset(sampler_.TimeSpan(), columns);
    ShowAllPoints();
}

void TGraphForm::SetVerticalScale(int percent) {
    // The spin box clamps the value (setValue(200) leaves 100), and the handler gets that clamped
    // value even when nothing changed and no signal came.
    scaleEdit_->setValue(percent);
    ScaleChanged(scaleEdit_->value());
}

int TGraphForm::VerticalScale() const {
    return scaleEdit_->value();
}

void TGraphForm::ScaleChanged(int percent) {
    SetAxisRange(moistureAxis_, percent);
}

void TGraphForm::SetTimeSpan(int seconds) {
    // The spin box clamps to its range first; when the value did change, TimeSpanChanged runs
    // twice, once from the signal and once from the call below.
    timeEdit_->setValue(seconds);
    TimeSpanChanged(timeEdit_->value());
}

int TGraphForm::TimeSpan() const {
    return sampler_.TimeSpan();
}

void TGraphForm::TimeSpanChanged(int seconds) {
    // The sampler clamps the span again and the axis follows the sampler's span; the decimator's
    // columns are mapped onto the new span and every point is redrawn.
    sampler_.SetTimeSpan(seconds);
    SetAxisRange(timeAxis_, sampler_.TimeSpan());
    decimator_.Reset(sampler_.TimeSpan(), decimator_.Columns());
    ShowAllPoints();
}

void TGraphForm::SetAveraging(bool enabled, int count) {
    // Signals are blocked so that the handler runs once, after both values are set, rather than
    // once for each control.
    const QSignalBlocker blockBox(averageBox_);
    const QSignalBlocker blockEdit(averageEdit_);
    averageBox_->setChecked(enabled);
    averageEdit_->setValue(count);
    AveragingChanged();
}

void TGraphForm::AveragingChanged() {
    // The sampler clamps the count, and the count edit can be used only while averaging is on.
    sampler_.SetAveraging(averageBox_->isChecked(), averageEdit_->value());
    averageEdit_->setEnabled(averageBox_->isChecked());
}

bool TGraphForm::AveragingEnabled() const {
    return sampler_.AveragingEnabled();
}

int TGraphForm::AveragingCount() const {
    return sampler_.AveragingCount();
}

void TGraphForm::WritePoints(const std::string& fileName) const {
    platform::IniFile ini(fileName);
    WriteGraphSection(ini, sampler_.Points());
    ini.UpdateFile();
}

void TGraphForm::ReadPoints(const std::string& fileName) {
    // The old graph is dropped before reading, so a file that cannot be opened or parsed leaves an
    // empty or partial graph, never the previous one.
    sampler_.SetPoints({});
    series_->clear();
    std::vector<TGraphPoint> points;
    try {
        const platform::IniFile ini(fileName);
        ReadGraphSection(ini, points);
    } catch (...) {
        sampler_.SetPoints(std::move(points));
        ShowAllPoints();
        throw;
    }
    sampler_.SetPoints(std::move(points));
    ShowAllPoints();
}

void TGraphForm::ApplyLanguage(int language) {
    texts_.Apply(language);
}

void TGraphForm::closeEvent(QCloseEvent* event) {
    // The base handler accepts the close, and OnClose runs after it.
    QWidget::closeEvent(event);
    if (OnClose)
        OnClose();
}

}  // namespace zid::widgets
