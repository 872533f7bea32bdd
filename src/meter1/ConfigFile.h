#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "meter1/JobRefusal.h"
#include "meter1/MeterData.h"
#include "meter1/RegisterMap.h"
#include "meter1/SpectrumImage.h"
#include "platform/IniFile.h"

/// The configuration file of a first-generation meter (".cfg", version 1): an ini text with the
/// sections "Configuration" (Version, AppVersion), "Registers" (R0..R233) and "Image" (one key
/// "F" + frequency code per measured spectrum point). Other sections (the moisture graph's
/// "Graph") belong to other writers and are kept.
namespace zid::meter1 {

inline constexpr const char* kConfigSection = "Configuration";
inline constexpr const char* kRegistersSection = "Registers";
inline constexpr const char* kImageSection = "Image";

/// The register part of a configuration file as the reader found it.
struct TConfigRegisters {
    int KeyCount = 0;  ///< register keys that named a register 0..233
    /// Registers the file does not name stay 0xFFFF.
    std::vector<uint16_t> Values = std::vector<uint16_t>(reg::kRegisterCount, 0xFFFF);
    std::vector<bool> Present = std::vector<bool>(reg::kRegisterCount, false);

    /// True when the file names every register that the full configuration job writes (scan
    /// range, calibration frequency, current output, the four tables, the search parameters).
    bool HoldsConfigurationJobRegisters() const;
};

/// What LoadConfigFile found and did.
struct TConfigLoadResult {
    bool Opened = false;      ///< the file is a configuration file (section and Version key)
    int RegisterKeys = 0;     ///< register keys that named a register
    int SpectrumKeys = 0;     ///< keys of the "Image" section
    bool JobStarted = false;  ///< the full configuration job was started
    /// Why the file was not even read (toMeter): the port is closed or another job runs.
    JobRefusal Refusal = JobRefusal::None;
};

/// True when the file has a "Configuration" section with a "Version" key (its value is not checked).
bool IsConfigFile(const platform::IniFile& ini);

/// Puts the meter image and the measured spectrum points into `ini`: keys written now replace
/// their values, every other key and section stays. The caller writes the file (UpdateFile).
void WriteConfiguration(platform::IniFile& ini, const std::string& appVersion, RegisterSpan registers,
                        const TSpectrumImage& spectrum);

/// Reads the "Registers" section. A register key whose number does not
/// convert throws platform::ConvertError before anything is returned; a value that is not a
/// register value (-32768..65535, negatives as two's complement) reads as 0.
TConfigRegisters ReadConfigRegisters(const platform::IniFile& ini);

/// Clears `spectrum` and loads the "Image" section into it; returns the number of keys listed.
/// Keys with codes outside 0..11999 are skipped. A key or value that is not a number throws
/// platform::ConvertError; the points before it stay loaded.
int ReadConfigSpectrum(const platform::IniFile& ini, TSpectrumImage& spectrum);

/// The text of an "Image" value: "falling,reflected,attenuation " as the original writer made it.
std::string SpectrumValueText(const TSpectrumPoint& point);

/// The name proposed for a new configuration file: "Conf_" + the user's short date and long time,
/// with every " ", ".", ",", "\\", "/" and ":" made "_" (no extension).
std::string DefaultConfigName(const std::tm& now);

}  // namespace zid::meter1
