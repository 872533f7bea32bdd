// The configuration file with a full 12000-point spectrum, read and written by our ini code and,
// side by side in the same run, by QSettings on the same file: a yardstick for the reader.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "meter1/ZidurivaComm.h"
#include "platform/IniFile.h"
#include "platform/VirtualTimers.h"
#include "support/MemoryLine.h"

using namespace zid;

namespace {

constexpr const char* kAppVersion = "Korvel 4.3";

struct TSection {
    QString Name;
    std::vector<std::pair<QString, QString>> Keys;
};

std::string TempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("meter1_qsettings_" + name + "_" + std::to_string(::getpid()) + ".cfg"))
        .string();
}

/// The protocol object with every one of the 12000 spectrum slots measured. No device is opened:
/// only the file operations are used.
struct FullSpectrumComm {
    FullSpectrumComm() {
        for (int code = 0; code < meter1::kSpectrumPoints; ++code) {
            comm.LiveSpectrum[code] =
                meter1::TSpectrumPoint{static_cast<uint16_t>(code), static_cast<uint16_t>(code % 4096),
                                       static_cast<uint16_t>((code * 3) % 4096), 1000};
        }
    }
    platform::VirtualTimers timers;
    testsupport::MemoryLine line;
    meter1::TZidurivaComm comm{line, timers};
};

/// The file written once for the whole run, removed at exit.
class ConfigFixture {
public:
    ConfigFixture() : path_(TempFile("full")) {
        FullSpectrumComm source;
        source.comm.SaveConfigFile(kAppVersion, path_);
        const platform::IniFile ini(path_);
        for (const std::string& section : ini.ReadSections()) {
            TSection entry{QString::fromStdString(section), {}};
            for (const auto& [key, value] : ini.ReadSectionValues(section))
                entry.Keys.emplace_back(QString::fromStdString(key), QString::fromStdString(value));
            sections_.push_back(std::move(entry));
        }
    }
    ~ConfigFixture() { std::filesystem::remove(path_); }
    ConfigFixture(const ConfigFixture&) = delete;
    ConfigFixture& operator=(const ConfigFixture&) = delete;

    const std::string& Path() const { return path_; }
    const std::vector<TSection>& Sections() const { return sections_; }

private:
    std::string path_;
    std::vector<TSection> sections_;
};

const ConfigFixture& Fixture() {
    static const ConfigFixture fixture;
    return fixture;
}

void BM_LoadConfigFile(benchmark::State& state) {
    FullSpectrumComm reader;
    const std::string& path = Fixture().Path();
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.comm.LoadConfigFile(path, false));
    if (reader.comm.LiveSpectrum.MeasuredCount() != meter1::kSpectrumPoints)
        state.SkipWithError("the file did not load all 12000 points");
}

/// Every group, every key, every value as text, as a QSettings-based reader would go through it.
void BM_LoadQSettings(benchmark::State& state) {
    const QString path = QString::fromStdString(Fixture().Path());
    qsizetype values = 0;
    for (auto _ : state) {
        QSettings settings(path, QSettings::IniFormat);
        values = 0;
        for (const QString& group : settings.childGroups()) {
            settings.beginGroup(group);
            for (const QString& key : settings.childKeys()) {
                benchmark::DoNotOptimize(settings.value(key).toString());
                ++values;
            }
            settings.endGroup();
        }
    }
    if (values < meter1::kSpectrumPoints)
        state.SkipWithError("QSettings did not see all keys");
}

/// Saving over an existing file: every key is updated in place, the file replaced atomically.
void BM_SaveConfigFile(benchmark::State& state) {
    FullSpectrumComm writer;
    const std::string path = TempFile("save");
    std::filesystem::copy_file(Fixture().Path(), path, std::filesystem::copy_options::overwrite_existing);
    for (auto _ : state)
        writer.comm.SaveConfigFile(kAppVersion, path);
    std::filesystem::remove(path);
}

/// The same keys and values through QSettings over an existing file, then written out by sync().
void BM_SaveQSettings(benchmark::State& state) {
    const std::string path = TempFile("qsettings");
    std::filesystem::copy_file(Fixture().Path(), path, std::filesystem::copy_options::overwrite_existing);
    const QString name = QString::fromStdString(path);
    for (auto _ : state) {
        QSettings settings(name, QSettings::IniFormat);
        for (const TSection& section : Fixture().Sections()) {
            settings.beginGroup(section.Name);
            for (const auto& [key, value] : section.Keys)
                settings.setValue(key, value);
            settings.endGroup();
        }
        settings.sync();
        if (settings.status() != QSettings::NoError)
            state.SkipWithError("QSettings could not write the file");
    }
    std::filesystem::remove(path);
}

BENCHMARK(BM_LoadConfigFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadQSettings)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveConfigFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveQSettings)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
