/*
 * Times the spectrum display widget and a stock Qt Charts chart drawing the same synthetic sweep,
 * both offscreen. Display wires the sweep into TSpectrumView with fixed view limits, colours and
 * two markers, and is timed for full redraws, single live points and wide-screen redraws.
 * ChartDisplay builds three line series from the same image, shows its view once and renders it
 * into a QImage, optionally handing the series their points again on each pass. main selects the
 * offscreen platform before creating the QApplication the widgets need.
 */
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
#include "platform/WindowsColour.h"
#include "widgets/SpectrumScale.h"
#include "widgets/SpectrumSlot.h"
#include "widgets/SpectrumView.h"

namespace {

using namespace zid;

/// Every slot measured: a resonance dip on smooth curves, like a meter's full sweep.
std::vector<uint16_t> SyntheticSpectrum() {
    // kValuesPerSlot values per slot: value 0 is the code, values 1 to 3 are the curves that
    // CurvePoints later reads.
    std::vector<uint16_t> image(widgets::kSpectrumSlots * widgets::kValuesPerSlot);
    for (int code = 0; code < widgets::kSpectrumSlots; ++code) {
        // The dip is 1 at code 9000 and 0.5 at 8850 and 9150, falling toward 0 further away; at
        // code 9000 value 2 reaches 3000 and value 3 drops to 1000.
        const double dip = 1.0 / (1.0 + std::pow((code - 9000) / 150.0, 2));
        uint16_t* slot = &image[static_cast<size_t>(code) * widgets::kValuesPerSlot];
        slot[0] = static_cast<uint16_t>(code);
        slot[1] = static_cast<uint16_t>(3000 - 2200 * dip + 200 * std::sin(code / 900.0));
        slot[2] = static_cast<uint16_t>(1200 + 1800 * dip);
        slot[3] = static_cast<uint16_t>(2500 - 1500 * dip);
    }
    return image;
}

struct Display {
    common::TNdxCfg cfg;
    platform::ScriptedDialogs dialogs;
    std::vector<uint16_t> spectrum = SyntheticSpectrum();
    // Members are built in declaration order, so cfg and dialogs exist before the view takes them.
    widgets::TSpectrumView view{cfg, dialogs};

    explicit Display(bool connectPoints, QSize size = QSize(1000, 600)) {
        cfg.ViewMin = 0;
        cfg.ViewMax = 12000;
        cfg.ConnectPoints = connectPoints;
        cfg.DisplayColors = {0x000000, 0xFF0000, 0x00FFFF, 0x00FF00, 0x0000FF,
                             0x0000FF, 0x808080, 0x00FF00, 0xFF0000};
        cfg.Visir1 = cfg.Visir2 = true;
        cfg.VisKoord1 = 8800;
        cfg.VisKoord2 = 9200;
        view.SetSpectrum(spectrum);
        // The size sets the pixel area every redraw fills, 1000 by 600 unless a size is passed.
        view.resize(size);
    }
};

void BM_FullRedraw(benchmark::State& state) {
    Display display(state.range(0) != 0);
    for (auto _ : state)
        display.view.Redraw();
    state.SetLabel(state.range(0) ? "12000 points joined, 1000x600" : "12000 points as dots, 1000x600");
}
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LivePoint(benchmark::State& state) {
    Display display(false);
    // One full redraw first, so each timed live point draws onto an already painted view.
    display.view.Redraw();
    int code = 0;
    for (auto _ : state) {
        display.view.DrawLivePoint(code);
        // Wrapping at kSpectrumSlots sweeps the marker over the whole range again and again
        // without passing the last slot.
        code = (code + 1) % widgets::kSpectrumSlots;
    }
    state.SetLabel("one point with the scan marker moving");
}
BENCHMARK(BM_LivePoint)->Unit(benchmark::kMicrosecond);

// A wide station screen: the whole sweep against a stock chart of the same three curves.
constexpr QSize kWideScreen(1600, 900);

void BM_FullRedrawWide(benchmark::State& state) {
    Display display(state.range(0) != 0, kWideScreen);
    for (auto _ : state) {
        display.view.Redraw();
        // Keeping the image bits observable stops the redraw being treated as unused work.
        benchmark::DoNotOptimize(display.view.Image().constBits());
    }
    state.SetLabel(state.range(0) ? "ours, 3 x 12000 joined, 1600x900" : "ours, 3 x 12000 dots, 1600x900");
}
BENCHMARK(BM_FullRedrawWide)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The same three curves as Qt Charts line series, axes over the whole code and count range.
struct ChartDisplay {
    std::vector<uint16_t> spectrum = SyntheticSpectrum();
    std::array<QList<QPointF>, 3> curves;
    std::array<QLineSeries*, 3> series{};
    QChart* chart = new QChart;  // owned by the view
    QChartView view{chart};
    QImage target{kWideScreen, QImage::Format_RGB32};

    ChartDisplay() {
        // A throwaway Display lends its configured colours, so both displays draw the curves in
        // the same colours.
        const Display colours(true);
        const std::array<uint32_t, 3> curveColours{
            colours.cfg.DisplayColors.Fall, colours.cfg.DisplayColors.Refl, colours.cfg.DisplayColors.Att};
        auto* axisX = new QValueAxis;
        axisX->setRange(0, widgets::kSpectrumSlots);
        auto* axisY = new QValueAxis;
        axisY->setRange(0, widgets::kTopCount);
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        chart->legend()->hide();
        chart->setAnimationOptions(QChart::NoAnimation);
        for (size_t i = 0; i < series.size(); ++i) {
            // i + 1 skips value 0, the code, so the three series take values 1 to 3 of each slot.
            curves[i] = CurvePoints(i + 1);
            series[i] = new QLineSeries;
            series[i]->replace(curves[i]);
            // Pen width 0 is Qt's cosmetic one-pixel line whatever the scaling.
            series[i]->setPen(QPen(platform::FromWindowsColour(curveColours[i]), 0));
            chart->addSeries(series[i]);
            series[i]->attachAxis(axisX);
            series[i]->attachAxis(axisY);
        }
        // No background cache and no antialiasing: our display draws aliased, straight to pixels.
        view.setCacheMode(QGraphicsView::CacheNone);
        view.setRenderHint(QPainter::Antialiasing, false);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(kWideScreen);
        view.show();  // the chart takes its layout from the shown view's size
        // Handles the events from show() so the layout is done before the first timed render.
        QCoreApplication::processEvents();
    }

    QList<QPointF> CurvePoints(size_t valueIndex) const {
        QList<QPointF> points;
        points.reserve(widgets::kSpectrumSlots);
        for (int code = 0; code < widgets::kSpectrumSlots; ++code)
            points.append(
                QPointF(code, spectrum[static_cast<size_t>(code) * widgets::kValuesPerSlot + valueIndex]));
        return points;
    }

    /// Hands every series its points again, so the chart rebuilds its paths as after a new sweep.
    void ResetData() {
        for (size_t i = 0; i < series.size(); ++i)
            series[i]->replace(curves[i]);
    }

    void Render() {
        QPainter painter(&target);
        // The painter ends when it leaves scope, before the benchmark reads the target's bits.
        view.render(&painter);
    }
};

void BM_QtChartsRedraw(benchmark::State& state) {
    ChartDisplay display;
    const bool resetData = state.range(0) != 0;
    for (auto _ : state) {
        if (resetData)
            display.ResetData();
        display.Render();
        benchmark::DoNotOptimize(display.target.constBits());
    }
    state.SetLabel(resetData ? "Qt Charts, 3 x 12000 re-set and painted, 1600x900"
                             : "Qt Charts, 3 x 12000 painted, 1600x900");
}
BENCHMARK(BM_QtChartsRedraw)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen when QApplication is built, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication strips the Qt options it recognises from argc and argv before the benchmark
    // reads its own flags.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
