#pragma once
#include <cstdint>
#include <string>

#include "common/WindowPlacement.h"
#include "link/PortSettings.h"

namespace zid::denvola {

inline constexpr char kSettingsFile[] = "Denvola.ini";
inline constexpr char kAppVersion[] = "Denvola 4.3";

/// Results logging and configuration autosave, section "Logging". The two switches are never
/// stored: every start has both off.
struct TAutoSaveParams {
    bool AutoSave = false;
    int32_t SaveStep = 60;  ///< "SaveStepCfg": seconds between autosaves
    bool AutoRecord = false;
    int32_t RecordStep = 10;          ///< "RecordStepCfg": seconds between records
    std::string NameMask = "Spectr";  ///< "NameMaskCfg": kept for older installations, unused
    int32_t NumbMask = 1;             ///< "NumbMaskCfg": likewise
    std::string FileName;             ///< log file name without directory and extension
    bool Number = false;              ///< columns of a record, in their order in the log line
    bool Date = false;
    bool Time = true;
    bool RelativeTime = false;
    bool Temperature = true;
    bool Freq = false;
    bool Koef = false;
    bool Moisture = true;
    bool InternalTemp = false;  ///< the meter's own temperature as a last, untitled column

    bool operator==(const TAutoSaveParams&) const = default;
};

/// The manager's settings, kept in "Denvola.ini".
struct TQxMngrCfg {
    int32_t Language = 0;                  ///< 0 English, 1 Russian, 2 German, 3 Chinese
    uint32_t ChangedColor = 0x0000FF;      ///< Windows colour value: red
    common::TWindowPlacement Position;     ///< main window
    common::TWindowPlacement GraphWindow;  ///< moisture graph
    int32_t MaxScale = 100;                ///< graph: top of the moisture axis, %
    int32_t MaxTime = 120;                 ///< graph: length of the time axis, s
    int32_t MinViewFreq = 0;               ///< spectrum: left end, MHz
    int32_t MaxViewFreq = 900;             ///< spectrum: right end, MHz
    link::TPortSettings Port;              ///< the link to the meter
    link::TPortSettings SlavePort;         ///< TimeOut 1 = serving, anything else = off
    std::string WorkDir;                   ///< configuration files and result logs
    std::string TableDir;                  ///< table and collection files; passed to the workbench
    std::string CfgDir;                    ///< folder of the configuration loader
    std::string CurCfgFileToLoad;          ///< last file of the configuration loader
    TAutoSaveParams Logging;

    bool operator==(const TQxMngrCfg&) const = default;
};

/// The record with every folder at `programDirectory`.
TQxMngrCfg DefaultManagerConfig(const std::string& programDirectory);
/// Reads each key with the record's current value as default; a missing file changes nothing.
/// Throws platform::FileError when the file exists but cannot be read.
void LoadManagerConfig(const std::string& fileName, TQxMngrCfg& cfg);
/// Writes every key read by LoadManagerConfig, keeping the other lines of the file; atomic.
/// Throws platform::FileError.
void SaveManagerConfig(const std::string& fileName, const TQxMngrCfg& cfg);

/// The slave port's on/off switch lives in its TimeOut field.
inline bool SlavePortEnabled(const TQxMngrCfg& cfg) {
    return cfg.SlavePort.TimeOut == 1;
}

}  // namespace zid::denvola
