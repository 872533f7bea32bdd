/*
 * Reads and writes the manager's settings in an INI file, in the sections Main, GraphWindow and
 * Logging plus the placement and port sections. Loading passes each field's current value as the
 * key's default, so a missing key or file keeps whatever DefaultManagerConfig or earlier code set.
 * Saving writes the same keys back. ReadLogging and WriteLogging mirror each other key for key,
 * and neither touches the AutoSave or AutoRecord switch, so both switches always start from the
 * struct defaults.
 */
#include "denvola/ManagerSettings.h"

#include "platform/IniFile.h"

namespace zid::denvola {
namespace {

using platform::IniFile;

// Section names. These and the key strings below define the file format, so renaming one loses the
// stored value on the next load.
constexpr char kMain[] = "Main";
constexpr char kGraph[] = "GraphWindow";
constexpr char kLogging[] = "Logging";

void ReadLogging(const IniFile& ini, TAutoSaveParams& log) {
    log.FileName = ini.ReadString(kLogging, "FileName", log.FileName);
    log.Number = ini.ReadBool(kLogging, "Number", log.Number);
    log.Date = ini.ReadBool(kLogging, "Date", log.Date);
    log.Time = ini.ReadBool(kLogging, "Time", log.Time);
    log.RelativeTime = ini.ReadBool(kLogging, "RelativeTime", log.RelativeTime);
    log.Temperature = ini.ReadBool(kLogging, "Temperature", log.Temperature);
    log.Freq = ini.ReadBool(kLogging, "Freq", log.Freq);
    log.Koef = ini.ReadBool(kLogging, "Koef", log.Koef);
    log.Moisture = ini.ReadBool(kLogging, "Moisture", log.Moisture);
    log.InternalTemp = ini.ReadBool(kLogging, "InternalTemp", log.InternalTemp);
    // The step and mask fields are stored under key names ending in "Cfg", which differ from the
    // field names.
    log.SaveStep = ini.ReadInteger(kLogging, "SaveStepCfg", log.SaveStep);
    log.RecordStep = ini.ReadInteger(kLogging, "RecordStepCfg", log.RecordStep);
    log.NameMask = ini.ReadString(kLogging, "NameMaskCfg", log.NameMask);
    log.NumbMask = ini.ReadInteger(kLogging, "NumbMaskCfg", log.NumbMask);
}

void WriteLogging(IniFile& ini, const TAutoSaveParams& log) {
    ini.WriteString(kLogging, "FileName", log.FileName);
    ini.WriteBool(kLogging, "Number", log.Number);
    ini.WriteBool(kLogging, "Date", log.Date);
    ini.WriteBool(kLogging, "Time", log.Time);
    ini.WriteBool(kLogging, "RelativeTime", log.RelativeTime);
    ini.WriteBool(kLogging, "Temperature", log.Temperature);
    ini.WriteBool(kLogging, "Freq", log.Freq);
    ini.WriteBool(kLogging, "Koef", log.Koef);
    ini.WriteBool(kLogging, "Moisture", log.Moisture);
    ini.WriteBool(kLogging, "InternalTemp", log.InternalTemp);
    ini.WriteInteger(kLogging, "SaveStepCfg", log.SaveStep);
    ini.WriteInteger(kLogging, "RecordStepCfg", log.RecordStep);
    ini.WriteString(kLogging, "NameMaskCfg", log.NameMask);
    ini.WriteInteger(kLogging, "NumbMaskCfg", log.NumbMask);
}

}  // namespace

// The chained assignment puts all three folders at the program directory until the file overrides
// them.
TQxMngrCfg DefaultManagerConfig(const std::string& programDirectory) {
    TQxMngrCfg cfg;
    cfg.WorkDir = cfg.TableDir = cfg.CfgDir = programDirectory;
    return cfg;
}

void LoadManagerConfig(const std::string& fileName, TQxMngrCfg& cfg) {
    // Opened const, because loading only reads.
    const IniFile ini(fileName);
    common::ReadPlacement(ini, "Position", cfg.Position);
    common::ReadPlacement(ini, kGraph, cfg.GraphWindow);
    cfg.MaxScale = ini.ReadInteger(kGraph, "MaxScale", cfg.MaxScale);
    cfg.MaxTime = ini.ReadInteger(kGraph, "MaxTime", cfg.MaxTime);
    cfg.Language = ini.ReadInteger(kMain, "Language", cfg.Language);
    // A language outside 0..3 from the file falls back to 0, the same range the main window's
    // ApplyLanguage accepts.
    if (cfg.Language < 0 || cfg.Language > 3)
        cfg.Language = 0;
    cfg.MinViewFreq = ini.ReadInteger(kMain, "MinViewFreq", cfg.MinViewFreq);
    cfg.MaxViewFreq = ini.ReadInteger(kMain, "MaxViewFreq", cfg.MaxViewFreq);
    cfg.TableDir = ini.ReadString(kMain, "TableDir", cfg.TableDir);
    cfg.WorkDir = ini.ReadString(kMain, "WorkDir", cfg.WorkDir);
    cfg.CfgDir = ini.ReadString(kMain, "CfgDir", cfg.CfgDir);
    cfg.CurCfgFileToLoad = ini.ReadString(kMain, "CurCfgFileToLoad", cfg.CurCfgFileToLoad);
    // The port records are replaced by the reader's result, and the reader is not given the
    // current values as defaults.
    cfg.Port = link::ReadPortSettings(ini, "Port");
    cfg.SlavePort = link::ReadPortSettings(ini, "SlavePort");
    ReadLogging(ini, cfg.Logging);
}

void SaveManagerConfig(const std::string& fileName, const TQxMngrCfg& cfg) {
    IniFile ini(fileName);
    common::WritePlacement(ini, "Position", cfg.Position);
    common::WritePlacement(ini, kGraph, cfg.GraphWindow);
    ini.WriteInteger(kGraph, "MaxScale", cfg.MaxScale);
    ini.WriteInteger(kGraph, "MaxTime", cfg.MaxTime);
    ini.WriteInteger(kMain, "Language", cfg.Language);
    ini.WriteInteger(kMain, "MinViewFreq", cfg.MinViewFreq);
    ini.WriteInteger(kMain, "MaxViewFreq", cfg.MaxViewFreq);
    ini.WriteString(kMain, "TableDir", cfg.TableDir);
    ini.WriteString(kMain, "WorkDir", cfg.WorkDir);
    ini.WriteString(kMain, "CfgDir", cfg.CfgDir);
    ini.WriteString(kMain, "CurCfgFileToLoad", cfg.CurCfgFileToLoad);
    link::WritePortSettings(ini, "Port", cfg.Port);
    link::WritePortSettings(ini, "SlavePort", cfg.SlavePort);
    WriteLogging(ini, cfg.Logging);
    // Called once, after every key has been set.
    ini.UpdateFile();
}

}  // namespace zid::denvola
