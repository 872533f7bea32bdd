#include <algorithm>

#include "common/IniFileExt.h"
#include "meter1/ConfigFile.h"
#include "meter1/SpectrumFile.h"
#include "meter1/ZidurivaComm.h"

namespace zid::meter1 {
namespace {

/// Message texts of the configuration reader: prefix, the quoted file name, suffix.
struct FileMessage {
    const char* prefix;
    const char* suffix;
};
constexpr FileMessage kWrongFormat{"Файл ", " неверного формата."};
constexpr FileMessage kOpened{"Файл ", " успешно открыт."};
constexpr FileMessage kNoRegisterSection{"В файле ", " отсутствует секция регистров."};
constexpr FileMessage kNoRegisterKeys{"В файле ", " нет списка регистров."};
constexpr FileMessage kNoSpectrum{"В файле ", " нет информации о спектре."};
/// A file that lacks registers the configuration job writes would put 0xFFFF into the meter.
constexpr FileMessage kIncompleteRegisters{"В файле ",
                                           " нет полного списка регистров; в прибор он не записан."};

std::string BaseName(const std::string& fileName) {
    const size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string MessageText(const FileMessage& message, const std::string& fileName) {
    return message.prefix + ('"' + BaseName(fileName) + '"') + message.suffix;
}

}  // namespace

void TZidurivaComm::SaveConfigFile(const std::string& appVersion, const std::string& fileName) {
    common::TIniFileExt ini(fileName);
    WriteConfiguration(ini, appVersion, MeterImage, LiveSpectrum);
    ini.UpdateFile();
}

TConfigLoadResult TZidurivaComm::LoadConfigFile(const std::string& fileName, bool toMeter) {
    const common::TIniFileExt ini(fileName);
    TConfigLoadResult result;
    std::fill(MeterImage.begin(), MeterImage.end(), 0xFFFF);
    if (!IsConfigFile(ini)) {
        Message(MessageText(kWrongFormat, fileName));
        return result;
    }
    result.Opened = true;
    Message(MessageText(kOpened, fileName));
    if (!ini.SectionExists(kRegistersSection))
        Message(MessageText(kNoRegisterSection, fileName));

    const TConfigRegisters registers = ReadConfigRegisters(ini);
    result.RegisterKeys = registers.KeyCount;
    if (registers.KeyCount == 0) {
        Message(MessageText(kNoRegisterKeys, fileName));
    } else if (!toMeter) {
        TargetImage = registers.Values;
        MeterImage = TargetImage;
        Raise(OnMeasurement);
        Raise(OnScanBlock);
        for (int table = 1; table <= 4; ++table)
            if (OnTable)
                OnTable(table);
        Raise(OnAlgorithmBlock);
        Raise(OnConfigurationBlock);
    } else if (registers.HoldsConfigurationJobRegisters()) {
        TargetImage = registers.Values;
        SetJobState(1);
        result.JobStarted = true;
    } else {
        Message(MessageText(kIncompleteRegisters, fileName));
    }

    result.SpectrumKeys = ReadConfigSpectrum(ini, LiveSpectrum);
    if (result.SpectrumKeys == 0)
        Message(MessageText(kNoSpectrum, fileName));
    return result;
}

void TZidurivaComm::SaveSpectrumFile(const std::string& fileName) {
    WriteSpectrumFile(fileName, LiveSpectrum);
}

void TZidurivaComm::LoadSpectrumFile(const std::string& fileName) {
    ReadSpectrumFile(fileName, LiveSpectrum, BackupSpectrum);
}

}  // namespace zid::meter1
