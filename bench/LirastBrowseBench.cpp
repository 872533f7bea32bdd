// A user holding the down arrow in the viewer's file list over a folder of 2000 autosaved
// configuration files of 12000 spectrum points each: every step loads the file and redraws the
// window. The floor is reading the same file's bytes. The folder is written once under the
// system's temporary directory (about 0.5 GB) and reused by later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <cmath>
#include <fstream>
#include <sstream>

#include "lirast/SpectrViewForm.h"
#include "meter1/ConfigFile.h"
#include "platform/ProgramStarter.h"
#include "platform/ScriptedDialogs.h"
#include "platform/VirtualTimers.h"
#include "widgets/GraphSection.h"

namespace {

using namespace zid;

constexpr int kFiles = 2000;

QString Folder() {
    return QDir::temp().filePath("lirast-bench-2000");
}

QString FileName(int index) {
    return QString("Conf_%1.cfg").arg(index, 4, 10, QChar('0'));
}

/// An autosaved file: the register image, all 12000 points with a dip that moves from file to
/// file, and a short moisture graph.
void WriteFile(const std::string& path, int index) {
    std::vector<uint16_t> registers(meter1::reg::kRegisterCount, 0);
    registers[0] = static_cast<uint16_t>(1000 + index);
    registers[1] = 296;
    registers[26] = 1;
    registers[25] = 11999;
    meter1::TSpectrumImage spectrum;
    const double centre = 8000 + index;
    for (int code = 0; code < meter1::kSpectrumPoints; ++code) {
        const double dip = 1.0 / (1.0 + std::pow((code - centre) / 150.0, 2));
        spectrum[code] = {static_cast<uint16_t>(code), static_cast<uint16_t>(3000 - 2200 * dip),
                          static_cast<uint16_t>(1200 + 1800 * dip), static_cast<uint16_t>(3500 - 2500 * dip)};
    }
    platform::IniFile ini(path);
    meter1::WriteConfiguration(ini, "Korvel 4.3", registers, spectrum);
    std::vector<widgets::TGraphPoint> graph;
    for (int k = 0; k < 100; ++k)
        graph.push_back({k * 0.125, 12 + k / 100.0});
    widgets::WriteGraphSection(ini, graph);
    ini.UpdateFile();
}

void EnsureFolder() {
    QDir().mkpath(Folder());
    for (int index = 0; index < kFiles; ++index) {
        const QString path = QDir(Folder()).filePath(FileName(index));
        if (!QFileInfo::exists(path))
            WriteFile(path.toStdString(), index);
    }
}

void BM_ReadBytes(benchmark::State& state) {
    EnsureFolder();
    int index = 0;
    for (auto _ : state) {
        std::ifstream in(QDir(Folder()).filePath(FileName(index)).toStdString(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        benchmark::DoNotOptimize(bytes.str().size());
        index = (index + 1) % kFiles;
    }
    state.SetLabel("read one file's bytes (the floor)");
}
BENCHMARK(BM_ReadBytes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_DownArrow(benchmark::State& state) {
    EnsureFolder();
    platform::VirtualTimers timers;
    platform::ScriptedDialogs dialogs;
    platform::RecordingProgramStarter programs;
    QDir settings(QDir::temp().filePath("lirast-bench-settings"));
    settings.mkpath(".");
    lirast::TSpectrViewForm window({timers, dialogs, programs, settings.path().toStdString(),
                                    settings.path().toStdString(), Folder().toStdString()});
    window.show();
    QListWidget* list = window.FileList();
    list->setFocus();
    list->setCurrentRow(0);
    QApplication::processEvents();
    for (auto _ : state) {
        if (list->currentRow() == list->count() - 1)
            list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Down);
        QApplication::processEvents();  // the repaint of what changed
    }
    if (!dialogs.Messages().empty())
        state.SkipWithError("a file was refused");
    state.SetLabel("down arrow: load the next file and redraw the window");
}
BENCHMARK(BM_DownArrow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
