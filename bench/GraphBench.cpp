#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <optional>

#include "platform/VirtualTimers.h"
#include "widgets/GraphForm.h"

namespace {

using namespace zid;

constexpr int kSpan = 600;  // seconds, the longest span
constexpr int kSamplesPerSecond = 8;
constexpr int kWidth = 520;
constexpr int kHeight = 320;

/// A moisture that wanders like a settling material with noise.
double Moisture(int sample) {
    return 12.0 + 0.002 * (sample % 3000) + 0.15 * ((sample * 7919) % 11) / 10.0;
}

void Paint(QChartView& view, QImage& image) {
    QPainter painter(&image);
    view.render(&painter);
}

/// The series as it was: every sample appended to a line series holding the whole span, and the
/// chart repainted with each of them. One iteration is one second of polling, in steady state.
void BM_GraphSecondAppendedSeries(benchmark::State& state) {
    auto* series = new QLineSeries;
    QPen pen{QColor(Qt::darkBlue)};
    pen.setWidth(4);
    series->setPen(pen);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    auto* time = new QValueAxis;
    auto* moisture = new QValueAxis;
    time->setRange(0, kSpan);
    moisture->setRange(0, 30);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(moisture, Qt::AlignLeft);
    series->attachAxis(time);
    series->attachAxis(moisture);
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(kWidth, kHeight);
    view.show();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    int sample = 0;
    // The span nearly full: the costly end of it.
    for (; sample < kSpan * kSamplesPerSecond - 200; ++sample)
        series->append(static_cast<double>(sample + 1) / kSamplesPerSecond, Moisture(sample));
    for (auto _ : state) {
        for (int i = 0; i < kSamplesPerSecond; ++i, ++sample) {
            if (series->count() >= kSpan * kSamplesPerSecond) {
                state.PauseTiming();
                for (int s = 0; s < kSpan * kSamplesPerSecond - 200; ++s)
                    series->append(static_cast<double>(s + 1) / kSamplesPerSecond, Moisture(s));
                state.ResumeTiming();
            }
            series->append(static_cast<double>(series->count() + 1) / kSamplesPerSecond, Moisture(sample));
            QCoreApplication::processEvents();
            Paint(view, image);
        }
    }
    state.counters["points"] = series->count();
}
BENCHMARK(BM_GraphSecondAppendedSeries)->Unit(benchmark::kMillisecond);

/// The graph window as it is now: decimated points, repainted at most four times a second and only
/// when they changed. One iteration is one second of polling at the longest span.
void BM_GraphSecondDecimatedSeries(benchmark::State& state) {
    platform::VirtualTimers timers;
    int sample = 0;
    widgets::TGraphForm form(timers, [&sample]() -> std::optional<double> { return Moisture(sample++); });
    form.SetTimeSpan(kSpan);
    form.SetVerticalScale(30);
    form.resize(kWidth, kHeight);
    form.show();
    QCoreApplication::processEvents();
    auto* view = form.findChild<QChartView*>("GraphChart");
    auto* series = static_cast<QLineSeries*>(view->chart()->series().front());
    bool changed = false;
    QObject::connect(series, &QXYSeries::pointsReplaced, [&changed] { changed = true; });
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    timers.Advance(static_cast<int64_t>(kSpan - 25) * 1000);  // the span nearly full
    for (auto _ : state) {
        for (int i = 0; i < kSamplesPerSecond; ++i) {
            timers.Advance(1000 / kSamplesPerSecond);
            QCoreApplication::processEvents();
            if (changed) {
                changed = false;
                Paint(*view, image);
            }
        }
    }
    state.counters["points"] = series->count();
}
BENCHMARK(BM_GraphSecondDecimatedSeries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
