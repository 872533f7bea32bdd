#include <algorithm>

#include "common/IniFileExt.h"
#include "common/SuiteTexts.h"
#include "meter1/ConfigFile.h"
#include "meter1/SpectrumFile.h"
#include "meter1/ZidurivaComm.h"

namespace zid::meter1 {
namespace {

/// Message texts of the configuration reader: prefix, the quoted file name, suffix.
struct FileMessage {
    common::SuiteText prefix;
    common::SuiteText suffix;
};
using Text = common::SuiteText;
constexpr FileMessage kWrongFormat{Text::FilePrefix, Text::FileWrongFormat};
constexpr FileMessage kOpened{Text::FilePrefix, Text::FileOpened};
constexpr FileMessage kNoRegisterSection{Text::InFilePrefix, Text::FileNoRegisterSection};
constexpr FileMessage kNoRegisterKeys{Text::InFilePrefix, Text::FileNoRegisterKeys};
constexpr FileMessage kNoSpectrum{Text::InFilePrefix, Text::FileNoSpectrum};
/// A file that lacks registers the configuration job writes would put 0xFFFF into the meter.
constexpr FileMessage kIncompleteRegisters{Text::InFilePrefix, Text::FileIncompleteRegisters};

std::string BaseName(const std::string& fileName) {
    const size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string MessageText(const FileMessage& message, const std::string& fileName, int language) {
    return common::SuiteMessage(message.prefix, language) + ('"' + BaseName(fileName) + '"') +
           common::SuiteMessage(message.suffix, language);
}

}  // namespace

void TZidurivaComm::SaveConfigFile(const std::string& appVersion, const std::string& fileName) {
    common::TIniFileExt ini(fileName);
    WriteConfiguration(ini, appVersion, MeterImage, LiveSpectrum);
    ini.UpdateFile();
}

TConfigLoadResult TZidurivaComm::LoadConfigFile(const std::string& fileName, bool toMeter) {
    TConfigLoadResult result;
    // Refused before the file is read: a refused load changes nothing.
    if (toMeter) {
        result.Refusal = JobStartRefusal();
        if (result.Refusal != JobRefusal::None)
            return result;
    }
    const auto say = [&](const FileMessage& message) { Message(MessageText(message, fileName, language_)); };
    const common::TIniFileExt ini(fileName);
    if (!IsConfigFile(ini)) {
        say(kWrongFormat);
        return result;
    }
    // The whole file is read before anything is taken over: a key or value that does not convert
    // throws here, and the images, the spectrum and the job stay as they were.
    const TConfigRegisters registers = ReadConfigRegisters(ini);
    TSpectrumImage spectrum;
    const int spectrumKeys = ReadConfigSpectrum(ini, spectrum);

    result.Opened = true;
    say(kOpened);
    if (!ini.SectionExists(kRegistersSection))
        say(kNoRegisterSection);
    result.RegisterKeys = registers.KeyCount;
    result.SpectrumKeys = spectrumKeys;
    if (registers.KeyCount == 0)
        say(kNoRegisterKeys);
    if (toMeter) {
        if (registers.KeyCount != 0 && !registers.HoldsConfigurationJobRegisters())
            say(kIncompleteRegisters);
        if (registers.KeyCount == 0 || !registers.HoldsConfigurationJobRegisters())
            return result;
        TargetImage = registers.Values;
        StartJob(1);
        result.JobStarted = true;
    } else {
        // A file is shown as it is: registers it does not name read 0xFFFF.
        MeterImage = registers.Values;
        if (registers.KeyCount != 0)
            ShowWholeImage();
    }
    LiveSpectrum = std::move(spectrum);
    if (spectrumKeys == 0)
        say(kNoSpectrum);
    return result;
}

void TZidurivaComm::ShowWholeImage() {
    TargetImage = MeterImage;
    Raise(OnMeasurement);
    Raise(OnScanBlock);
    for (int table = 1; table <= 4; ++table)
        if (OnTable)
            OnTable(table);
    Raise(OnAlgorithmBlock);
    Raise(OnConfigurationBlock);
}

void TZidurivaComm::SaveSpectrumFile(const std::string& fileName) {
    WriteSpectrumFile(fileName, LiveSpectrum);
}

void TZidurivaComm::LoadSpectrumFile(const std::string& fileName) {
    ReadSpectrumFile(fileName, LiveSpectrum, BackupSpectrum);
}

}  // namespace zid::meter1
