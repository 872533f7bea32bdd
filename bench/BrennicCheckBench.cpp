// A results file of 6000 rows in the workbench: open it, reconstruct k through the old
// calibration, recompute the moisture through the new one and draw the four error charts, end to
// end in the real windows; beside only parsing the same file into memory, the floor of the work.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "brennic/charts/ErrorCharts.h"
#include "brennic/main/CalibViewForm.h"
#include "brennic/results/CalibrationGroup.h"
#include "brennic/results/ResultsPanel.h"
#include "calib/Calibration.h"
#include "calib/ResultsTable.h"
#include "common/NumberText.h"
#include "platform/LocaleFormats.h"
#include "platform/ScriptedDialogs.h"

namespace {

using zid::calib::TCalibration;

// Each of the two benchmarks counts this many rows as processed items per iteration.
constexpr int kRows = 6000;

/// Four tables at 0, 20, 40 and 60 °C.
TCalibration SampleCalibration(int moistureOffset) {
    // Table i has temperature 253 + 20i, so tables 1 to 4 get 273, 293, 313 and 333. Its point j
    // has abscissa 5125 + 250(j-1) + 50i, so table 1 runs from 5175 to 8675. Its moisture is
    // 150(j-1) plus the offset.
    TCalibration calibration;
    for (int i = 1; i <= 4; ++i) {
        calibration.SetTableTemperature(i, 253 + 20 * i);
        for (int j = 1; j <= 15; ++j)
            calibration.SetPoint(i, j, 5125 + 250 * (j - 1) + 50 * i, 150 * (j - 1) + moistureOffset);
    }
    calibration.SetTablesRead(4);
    calibration.SetPointCount(15);
    // Called after every point and count is set, so the checksum is taken over the finished
    // calibration.
    calibration.CalcCheckSum();
    return calibration;
}

struct TFixture {
    QTemporaryDir directory;
    std::string results;
    std::string oldFile;
    std::string newFile;

    TFixture() {
        // The locale is set before any file is written, so the fixture's text and later parsing
        // use the same formats.
        zid::platform::SetCurrentLocale(zid::platform::LocaleFormats{});
        results = (directory.path() + "/results.csv").toStdString();
        oldFile = (directory.path() + "/old.csv").toStdString();
        newFile = (directory.path() + "/new.csv").toStdString();
        // The results file is built from the old calibration. The new one differs only by moisture
        // offset 30.
        TCalibration old = SampleCalibration(0);
        old.SaveToTextFile(oldFile);
        SampleCalibration(30).SaveToTextFile(newFile);
        std::ofstream file(results);
        file << "Date;Time;T;K;W;W0\n";
        for (int row = 0; row < kRows; ++row) {
            // t cycles over 5..54 °C (row 1 gives 42), and k over 1.100..1.599. MoistureAt gets t
            // + 273 to match the table temperatures.
            const double t = 5 + (row * 37) % 50;
            const double k = 1.1 + (row % 500) * 0.001;
            const double w = old.MoistureAt(1, t + 273, k);
            // W0 is W shifted by +0.3 down to -0.3 in steps of 0.1 as row % 7 goes 0..6; row 3
            // gives W itself.
            file << "13.12.2026;10:" << row % 60 << ":00;" << t << ";" << zid::common::FixedText(k, 6, 4)
                 << ";" << zid::common::FixedText(w, 15, 2) << ";"
                 << zid::common::FixedText(w + 0.3 - (row % 7) * 0.1, 15, 2) << "\n";
        }
    }
};

TFixture& Fixture() {
    // Built once on first use and shared by both benchmarks, so the files are written once per
    // run.
    static TFixture fixture;
    return fixture;
}

void BM_ParseResultsOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto table = zid::calib::ReadResultsFile(Fixture().results);
        benchmark::DoNotOptimize(table.Cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ParseResultsOnly)->Unit(benchmark::kMillisecond);

void BM_OpenCheckAndDraw(benchmark::State& state) {
    TFixture& fixture = Fixture();
    zid::platform::ScriptedDialogs dialogs;
    const std::string folder = fixture.directory.path().toStdString();
    zid::brennic::TBrennicContext context{dialogs, folder, folder, fixture.oldFile};
    zid::brennic::TCalibViewForm form(context);
    form.resize(1400, 900);
    form.ShowResultsPanel(true);
    form.show();
    QApplication::processEvents();
    auto& panel = form.ResultsPanel();
    // The old group selects while the old file is loaded. The new file is loaded before the new
    // group selects.
    panel.OldGroup().Select->click();
    form.LoadCalibration(fixture.newFile);
    panel.NewGroup().Select->click();
    // One canvas, sized to the first chart, is reused for all four renders.
    QPixmap canvas(form.ErrorCharts().View(0)->size());
    for (auto _ : state) {
        panel.OpenResultsFile(fixture.results);
        panel.OldGroup().Apply->click();
        panel.NewGroup().Apply->click();
        for (int chart = 0; chart < zid::brennic::TErrorCharts::Count; ++chart)
            static_cast<QWidget*>(form.ErrorCharts().View(chart))->render(&canvas);
    }
    // Any dialog message from the loop fails the run; only the first is reported.
    if (!dialogs.Messages().empty())
        state.SkipWithError(dialogs.Messages().front().c_str());
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenCheckAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication construction so no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // QApplication has already removed its own arguments from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
