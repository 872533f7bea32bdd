#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <vector>

#include "korvel/SpectrumSlot.h"
#include "korvel/SpectrumView.h"
#include "platform/ScriptedDialogs.h"

namespace {

using namespace zid;

/// Every slot measured: a resonance dip on smooth curves, like a meter's full sweep.
std::vector<uint16_t> SyntheticSpectrum() {
    std::vector<uint16_t> image(korvel::kSpectrumSlots * korvel::kValuesPerSlot);
    for (int code = 0; code < korvel::kSpectrumSlots; ++code) {
        const double dip = 1.0 / (1.0 + std::pow((code - 9000) / 150.0, 2));
        uint16_t* slot = &image[static_cast<size_t>(code) * korvel::kValuesPerSlot];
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
    korvel::TSpectrumView view{cfg, dialogs};

    explicit Display(bool connectPoints) {
        cfg.ViewMin = 0;
        cfg.ViewMax = 12000;
        cfg.ConnectPoints = connectPoints;
        cfg.DisplayColors = {0x000000, 0xFF0000, 0x00FFFF, 0x00FF00, 0x0000FF,
                             0x0000FF, 0x808080, 0x00FF00, 0xFF0000};
        cfg.Visir1 = cfg.Visir2 = true;
        cfg.VisKoord1 = 8800;
        cfg.VisKoord2 = 9200;
        view.SetSpectrum(spectrum);
        view.resize(1000, 600);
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
    display.view.Redraw();
    int code = 0;
    for (auto _ : state) {
        display.view.DrawLivePoint(code);
        code = (code + 1) % korvel::kSpectrumSlots;
    }
    state.SetLabel("one point with the scan marker moving");
}
BENCHMARK(BM_LivePoint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
