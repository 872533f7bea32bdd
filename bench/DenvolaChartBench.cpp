// The manager's live spectrum on the suite's spectrum display: one 41-point chunk of a 3 x 8000-point
// sweep applied to the display's point model and repainted at 1600x900, against a stock Qt Charts
// chart whose three series are replaced whole on every chunk.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <array>
#include <cmath>
#include <vector>

#include "platform/ScriptedDialogs.h"
#include "widgets/SpectrumView.h"

namespace {

using namespace zid;

constexpr QSize kScreen(1600, 900);
constexpr int kPoints = 8000;
constexpr int kChunk = 41;
constexpr int kStepKHz = 50;
constexpr int64_t kBottomKHz = 700000;  // 700 .. 1100 MHz

/// Channel `c` of point `i`: smooth curves with a resonance dip, like a meter's sweep.
uint16_t Level(int i, int c, int sweep) {
    const double dip = 1.0 / (1.0 + std::pow((i - 4000 - 10 * sweep % 200) / 120.0, 2));
    switch (c) {
        case 0:
            return static_cast<uint16_t>(3000 - 2200 * dip + 200 * std::sin(i / 600.0));
        case 1:
            return static_cast<uint16_t>(1200 + 1800 * dip);
        default:
            return static_cast<uint16_t>(2500 - 1500 * dip);
    }
}

std::vector<uint16_t> ChunkValues(int first, int sweep) {
    std::vector<uint16_t> values;
    for (int i = first; i < std::min(first + kChunk, kPoints); ++i)
        for (int c = 0; c < 3; ++c)
            values.push_back(Level(i, c, sweep));
    return values;
}

void BM_ChunkIntoSharedDisplay(benchmark::State& state) {
    common::TNdxCfg cfg;
    cfg.ViewMin = 4000;  // 400 .. 1200 MHz, as the naive chart below
    cfg.ViewMax = 12000;
    cfg.ConnectPoints = true;  // curves, as the manager draws them
    platform::ScriptedDialogs dialogs;
    widgets::TSpectrumView view(cfg, dialogs);
    view.resize(kScreen);
    view.Redraw();
    for (int first = 0; first < kPoints; first += kChunk) {
        const std::vector<uint16_t> values = ChunkValues(first, 0);
        view.ApplyChunk(kBottomKHz + int64_t{first} * kStepKHz, kStepKHz, static_cast<int>(values.size() / 3),
                        values);
    }
    QImage screen(kScreen, QImage::Format_RGB32);
    {
        QPainter painter(&screen);  // the first paint: the whole box
        view.render(&painter);
    }
    const int redraws = view.FullRedrawCount();
    int first = 0, sweep = 1;
    for (auto _ : state) {
        const std::vector<uint16_t> values = ChunkValues(first, sweep);
        view.ApplyChunk(kBottomKHz + int64_t{first} * kStepKHz, kStepKHz, static_cast<int>(values.size() / 3),
                        values);
        // What the window system asks of the display after the chunk: paint what it marked dirty.
        QPainter painter(&screen);
        const QRegion& dirty = view.LastChunkRegion();
        view.render(&painter, dirty.boundingRect().topLeft(), dirty);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
        first += kChunk;
        if (first >= kPoints) {
            first = 0;
            ++sweep;
        }
    }
    if (view.FullRedrawCount() != redraws)
        state.SkipWithError("a chunk made a full redraw");
    state.SetLabel("shared display: 41-point chunk of 3 x 8000 in place, strip repainted, 1600x900");
}
BENCHMARK(BM_ChunkIntoSharedDisplay)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The naive chart: three Qt Charts line series holding the whole sweep, each replaced whole when
/// a chunk arrives, and the whole view painted.
struct NaiveChart {
    std::array<QList<QPointF>, 3> curves;
    std::array<QLineSeries*, 3> series{};
    QChart* chart = new QChart;  // owned by the view
    QChartView view{chart};
    QImage target{kScreen, QImage::Format_RGB32};

    NaiveChart() {
        auto* axisX = new QValueAxis;
        axisX->setRange(400, 1200);
        auto* axisY = new QValueAxis;
        axisY->setRange(0, 4100);
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        chart->legend()->hide();
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setBackgroundBrush(Qt::black);
        const QColor colours[] = {Qt::yellow, QColor(0, 255, 0), Qt::red};
        for (int c = 0; c < 3; ++c) {
            for (int i = 0; i < kPoints; ++i)
                curves[c].append(QPointF((kBottomKHz + int64_t{i} * kStepKHz) / 1000.0, Level(i, c, 0)));
            series[c] = new QLineSeries;
            series[c]->replace(curves[c]);
            series[c]->setPen(QPen(colours[c], 0));
            chart->addSeries(series[c]);
            series[c]->attachAxis(axisX);
            series[c]->attachAxis(axisY);
        }
        view.setCacheMode(QGraphicsView::CacheNone);
        view.setRenderHint(QPainter::Antialiasing, false);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(kScreen);
        view.show();
        QCoreApplication::processEvents();
    }

    void Apply(int first, int sweep) {
        for (int c = 0; c < 3; ++c) {
            for (int i = first; i < std::min(first + kChunk, kPoints); ++i)
                curves[c][i].setY(Level(i, c, sweep));
            series[c]->replace(curves[c]);
        }
        QPainter painter(&target);
        view.render(&painter);
    }
};

void BM_ChunkIntoQtCharts(benchmark::State& state) {
    NaiveChart chart;
    int first = 0, sweep = 1;
    for (auto _ : state) {
        chart.Apply(first, sweep);
        benchmark::DoNotOptimize(chart.target.constBits());
        first += kChunk;
        if (first >= kPoints) {
            first = 0;
            ++sweep;
        }
    }
    state.SetLabel("Qt Charts: 3 series of 8000 replaced whole, view painted, 1600x900");
}
BENCHMARK(BM_ChunkIntoQtCharts)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
