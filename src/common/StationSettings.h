#pragma once
#include <cstdint>
#include <string>

#include "common/WindowPlacement.h"
#include "link/PortSettings.h"

namespace zid::common {

/// Settings files of the two first-generation programs.
inline constexpr char KorvelSettingsFile[] = "Korvel.ini";
inline constexpr char TamrikSettingsFile[] = "Tamrik.ini";

/// Nine Windows colour values, 0x00BBGGRR, stored as decimal integers under the member's name.
struct TColorSet {
    uint32_t BackGround = 0;
    uint32_t Border = 0;
    uint32_t Fall = 0;  ///< falling wave
    uint32_t Refl = 0;  ///< reflected wave
    uint32_t Text = 0;
    uint32_t Att = 0;  ///< attenuation
    uint32_t Grid = 0;
    uint32_t Visir1 = 0;  ///< pointer 1
    uint32_t Visir2 = 0;  ///< pointer 2

    bool operator==(const TColorSet&) const = default;
};

/// Results logging and spectrum autosave, section "Logging".
struct TLogParams {
    bool Enable = false;    ///< "Enable": written, never read, so every start has logging off
    int32_t Period = 0;     ///< seconds between records; not stored
    bool AutoSave = false;  ///< "AutoSaveCfg": written, never read
    int32_t SaveStep = 0;   ///< "SaveStepCfg": seconds between autosaves
    std::string NameMask;   ///< "NameMaskCfg": kept for older installations, the autosave ignores it
    int32_t NumbMask = 0;   ///< "NumbMaskCfg": likewise
    std::string FileName;   ///< "FileName": log file name without directory and extension
    bool Number = false;    ///< columns of a record, in their order in the log line
    bool Date = false;
    bool Time = false;
    bool RelativeTime = false;
    bool Temperature = false;
    bool Freq = false;
    bool Koef = false;
    bool Moisture = false;

    bool operator==(const TLogParams&) const = default;
};

/// The settings record of the station and the configurator. A value-initialised record is the
/// configurator's start (every field zero, empty or false); the station calls DefaultConfig first.
struct TNdxCfg {
    int32_t Language = 0;  ///< 0 English, 1 Russian, 2 German, 3 Chinese
    bool Extended = false;
    TWindowPlacement MainPlacement;   ///< section "Position"
    TWindowPlacement MsgPlacement;    ///< section "MsgWindow"
    TWindowPlacement GraphPlacement;  ///< section "GraphWindow"
    link::TPortSettings Port;
    link::TPortSettings SlavePort;
    int32_t PoleMin = 0;
    int32_t PoleMax = 0;
    int32_t ViewMin = 0;  ///< shown frequency range, codes of 0.1 MHz
    int32_t ViewMax = 0;
    uint8_t Zoom = 0;  ///< not stored
    uint8_t Rapid = 0;
    uint8_t Amplifying = 0;
    int32_t Correction = 0;
    std::string WorkDir;
    std::string TableDir;
    std::string AutoRecordDir;  ///< where the results log goes
    std::string LastOpen;
    bool ToolBar = false;
    bool Visir1 = false;  ///< pointer 1 shown
    bool Visir2 = false;
    uint16_t VisKoord1 = 0;  ///< pointer 1 position, frequency code
    uint16_t VisKoord2 = 0;
    bool ReceiveMode = false;    ///< key "Mode"
    bool ConnectPoints = false;  ///< not stored
    bool Precision = false;
    TLogParams Logging;
    bool GraphAverageEnable = false;  ///< section "GraphWindow", key "AverageEnable"
    int32_t GraphAverage = 0;
    int32_t GraphMaxScale = 0;
    int32_t GraphMaxTime = 0;  ///< seconds
    int32_t MainR = 0;         ///< measuring resistance, ohms
    int32_t WaveR = 0;         ///< wave resistance, ohms
    float Ku = 0;              ///< gain
    TColorSet BmpColors;
    TColorSet DisplayColors;
    TColorSet PrinterColors;
    uint8_t GlissFactor = 0;  ///< smoothing half width, points
    bool GlissAtt = false;
    bool GlissReflect = false;
    bool GlissFalling = false;
    uint8_t Orientation = 0;  ///< 0 or 1
    int32_t PrnL = 0;         ///< read from the file, never written back
    int32_t PrnT = 0;
    int32_t PrnR = 0;
    int32_t PrnB = 0;

    bool operator==(const TNdxCfg&) const = default;
};

/// The station's defaults; directories become the current directory.
void DefaultConfig(TNdxCfg& cfg);
/// Reads the file over the record: a missing file or key keeps the record's value, except that the
/// ports start from their own defaults and the language from English. Logging and autosave are
/// never switched on from the file. Throws platform::FileError when the file cannot be read.
void LoadConfig(const std::string& fileName, TNdxCfg& cfg);
/// Writes the record's keys into the file, keeping every other line, and replaces the file
/// atomically. Throws platform::FileError.
void SaveConfig(const std::string& fileName, const TNdxCfg& cfg);

}  // namespace zid::common
