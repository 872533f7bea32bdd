/*
 * Gives the station's settings record its defaults and moves it to and from an INI file.
 * DefaultConfig value-initialises the record and then sets the station's values. LoadConfig reads
 * the file section by section over whatever the record already holds. SaveConfig writes the same
 * sections back through one IniFile and commits them with UpdateFile. Colour sets go through one
 * key table, so reading and writing use the same keys.
 */
#include "common/StationSettings.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "common/NumberText.h"
#include "platform/Convert.h"
#include "platform/IniFile.h"
#include "platform/LocaleFormats.h"
#include "platform/Paths.h"

namespace zid::common {
namespace {

using platform::IniFile;

constexpr char kMain[] = "Main";
constexpr char kLogging[] = "Logging";
constexpr char kGraph[] = "GraphWindow";
constexpr char kGliss[] = "GlissParameters";

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kLime = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kGrey = 0x808080;

// Pairs an INI key with a pointer to the TColorSet member it stores.
struct ColorKey {
    const char* key;
    uint32_t TColorSet::*member;
};

// The order matches the braced lists in DefaultColors, which fill the members in declaration
// order.
constexpr ColorKey kColorKeys[] = {
    {"BackGround", &TColorSet::BackGround},
    {"Border", &TColorSet::Border},
    {"Fall", &TColorSet::Fall},
    {"Refl", &TColorSet::Refl},
    {"Text", &TColorSet::Text},
    {"Att", &TColorSet::Att},
    {"Grid", &TColorSet::Grid},
    {"Visir1", &TColorSet::Visir1},
    {"Visir2", &TColorSet::Visir2},
};

// ---- defaults ------------------------------------------------------------------------------------

TWindowPlacement Placement(int32_t top, int32_t left, int32_t height, int32_t width, bool visible,
                           uint8_t style) {
    // The zero between visible and style is a field of TWindowPlacement that every default here
    // leaves at zero.
    return TWindowPlacement{top, left, height, width, visible, 0, style};
}

TLogParams DefaultLogParams() {
    TLogParams log;
    // Period is not stored, so this default is the only value it gets from these functions.
    log.Period = 10;
    log.SaveStep = 60;
    log.NameMask = "Spectr";
    log.NumbMask = 1;
    log.RelativeTime = true;
    log.Moisture = true;
    return log;
}

void DefaultColors(TNdxCfg& cfg) {
    cfg.BmpColors = {kWhite, kBlue, kBlack, kBlue, kRed, kRed, kGrey, kLime, kBlue};
    cfg.DisplayColors = {kBlack, kBlue, kYellow, kLime, kRed, kRed, kGrey, kLime, kBlue};
    cfg.PrinterColors = {kWhite, kBlue, kRed, kBlue, kRed, kRed, kGrey, kLime, kBlue};
}

// ---- reading -------------------------------------------------------------------------------------

// Narrow fields keep the low bits of what the file holds, as the programs always stored them.
uint8_t ReadByte(const IniFile& ini, const char* section, const char* key, uint8_t current) {
    // The cast keeps the low bits: a stored 300 becomes 44 in a uint8_t field.
    return static_cast<uint8_t>(ini.ReadInteger(section, key, current));
}

uint16_t ReadWord(const IniFile& ini, const char* section, const char* key, uint16_t current) {
    return static_cast<uint16_t>(ini.ReadInteger(section, key, current));
}

void ReadColors(const IniFile& ini, const char* section, TColorSet& colors) {
    for (const ColorKey& color : kColorKeys) {
        uint32_t& value = colors.*color.member;
        // The round trip through int32_t keeps the bit pattern, so a stored -1 reads as
        // 0xFFFFFFFF.
        value = static_cast<uint32_t>(ini.ReadInteger(section, color.key, static_cast<int32_t>(value)));
    }
}

// The gain is stored with the decimal separator of the machine that wrote it. A file carried to a
// machine with the other separator would otherwise drop the gain to its default without a word,
// so both separators are accepted; anything else keeps the current value.
float ReadGain(const IniFile& ini, float current) {
    std::string text = ini.ReadString(kMain, "Ku", "");
    // With "." as separator, a stored "3,5" becomes "3.5" before parsing.
    NormalizeDecimal(text);
    // The NaN default marks text that does not parse, including a missing key, and such text keeps
    // the current value.
    const double value = platform::StrToFloatDef(text, std::numeric_limits<double>::quiet_NaN());
    // A finite double beyond float range would overflow in the cast, so it also keeps the current
    // value.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return current;
    return static_cast<float>(value);
}

void ReadMainView(const IniFile& ini, TNdxCfg& cfg) {
    // The default is 0 rather than cfg.Language, so a file without the key resets the language to
    // English.
    cfg.Language = ini.ReadInteger(kMain, "Language", 0);
    cfg.Extended = ini.ReadBool(kMain, "Extended", cfg.Extended);
    cfg.PoleMin = ini.ReadInteger(kMain, "PoleMin", cfg.PoleMin);
    cfg.PoleMax = ini.ReadInteger(kMain, "PoleMax", cfg.PoleMax);
    cfg.ViewMin = ini.ReadInteger(kMain, "ViewMin", cfg.ViewMin);
    cfg.ViewMax = ini.ReadInteger(kMain, "ViewMax", cfg.ViewMax);
    cfg.Rapid = ReadByte(ini, kMain, "Rapid", cfg.Rapid);
    cfg.Amplifying = ReadByte(ini, kMain, "Amplifying", cfg.Amplifying);
    cfg.Correction = ini.ReadInteger(kMain, "Correction", cfg.Correction);
    cfg.WorkDir = ini.ReadString(kMain, "WorkDir", cfg.WorkDir);
    cfg.TableDir = ini.ReadString(kMain, "TableDir", cfg.TableDir);
    cfg.AutoRecordDir = ini.ReadString(kMain, "AutoRecordDir", cfg.AutoRecordDir);
    cfg.LastOpen = ini.ReadString(kMain, "LastOpen", cfg.LastOpen);
    cfg.ToolBar = ini.ReadBool(kMain, "ToolBar", cfg.ToolBar);
    cfg.Visir1 = ini.ReadBool(kMain, "Visir1", cfg.Visir1);
    cfg.Visir2 = ini.ReadBool(kMain, "Visir2", cfg.Visir2);
    cfg.VisKoord1 = ReadWord(ini, kMain, "VisKoord1", cfg.VisKoord1);
    cfg.VisKoord2 = ReadWord(ini, kMain, "VisKoord2", cfg.VisKoord2);
    cfg.ReceiveMode = ini.ReadBool(kMain, "Mode", cfg.ReceiveMode);
    cfg.Precision = ini.ReadBool(kMain, "Precision", cfg.Precision);
}

void ReadMainMeasurement(const IniFile& ini, TNdxCfg& cfg) {
    cfg.MainR = ini.ReadInteger(kMain, "MainR", cfg.MainR);
    cfg.WaveR = ini.ReadInteger(kMain, "WaveR", cfg.WaveR);
    cfg.Ku = ReadGain(ini, cfg.Ku);
    // The key is read only when present, and any nonzero value is folded to 1.
    if (ini.ValueExists(kMain, "Orientation"))
        cfg.Orientation = ini.ReadInteger(kMain, "Orientation", cfg.Orientation) != 0 ? 1 : 0;
    cfg.PrnL = ini.ReadInteger(kMain, "PrnL", cfg.PrnL);
    cfg.PrnT = ini.ReadInteger(kMain, "PrnT", cfg.PrnT);
    cfg.PrnR = ini.ReadInteger(kMain, "PrnR", cfg.PrnR);
    cfg.PrnB = ini.ReadInteger(kMain, "PrnB", cfg.PrnB);
}

// "Enable" and "AutoSaveCfg" stay unread: recording must never start by itself at program start.
void ReadLogging(const IniFile& ini, TLogParams& log) {
    log.FileName = ini.ReadString(kLogging, "FileName", log.FileName);
    log.Number = ini.ReadBool(kLogging, "Number", log.Number);
    log.Date = ini.ReadBool(kLogging, "Date", log.Date);
    log.Time = ini.ReadBool(kLogging, "Time", log.Time);
    log.RelativeTime = ini.ReadBool(kLogging, "RelativeTime", log.RelativeTime);
    log.Temperature = ini.ReadBool(kLogging, "Temperature", log.Temperature);
    log.Freq = ini.ReadBool(kLogging, "Freq", log.Freq);
    log.Koef = ini.ReadBool(kLogging, "Koef", log.Koef);
    log.Moisture = ini.ReadBool(kLogging, "Moisture", log.Moisture);
    // The file keys carry a "Cfg" suffix, unlike the field names.
    log.SaveStep = ini.ReadInteger(kLogging, "SaveStepCfg", log.SaveStep);
    log.NameMask = ini.ReadString(kLogging, "NameMaskCfg", log.NameMask);
    log.NumbMask = ini.ReadInteger(kLogging, "NumbMaskCfg", log.NumbMask);
}

void ReadGraphAndSmoothing(const IniFile& ini, TNdxCfg& cfg) {
    cfg.GraphAverageEnable = ini.ReadBool(kGraph, "AverageEnable", cfg.GraphAverageEnable);
    cfg.GraphAverage = ini.ReadInteger(kGraph, "Average", cfg.GraphAverage);
    cfg.GraphMaxScale = ini.ReadInteger(kGraph, "MaxScale", cfg.GraphMaxScale);
    cfg.GraphMaxTime = ini.ReadInteger(kGraph, "MaxTime", cfg.GraphMaxTime);
    cfg.GlissFactor = ReadByte(ini, kGliss, "GlissFactor", cfg.GlissFactor);
    cfg.GlissAtt = ini.ReadBool(kGliss, "Att", cfg.GlissAtt);
    cfg.GlissReflect = ini.ReadBool(kGliss, "Reflect", cfg.GlissReflect);
    cfg.GlissFalling = ini.ReadBool(kGliss, "Falling", cfg.GlissFalling);
}

// ---- writing -------------------------------------------------------------------------------------

void WriteColors(IniFile& ini, const char* section, const TColorSet& colors) {
    for (const ColorKey& color : kColorKeys)
        ini.WriteInteger(section, color.key, static_cast<int32_t>(colors.*color.member));
}

// The gain is single precision: the shortest text of the float reads back to the same float,
// where the text of the widened double would carry noise digits ("0.10000000149011612").
std::string GainText(float gain) {
    char buffer[32];
    // to_chars on a float gives its own shortest text, so 3.5f is written as "3.5" and 0.1f as
    // "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, gain);
    std::string text(buffer, result.ptr);
    // The separator is swapped for the locale's so ReadGain, after NormalizeDecimal, parses it on
    // this machine or on one with the other separator.
    for (char& c : text)
        if (c == '.')
            c = platform::CurrentLocale().decimalSeparator;
    return text;
}

// Orientation is written by SaveConfig and the Prn margins are not written at all, so values read
// from a file are kept there unchanged.
void WriteMain(IniFile& ini, const TNdxCfg& cfg) {
    ini.WriteInteger(kMain, "Language", cfg.Language);
    ini.WriteInteger(kMain, "PoleMin", cfg.PoleMin);
    ini.WriteInteger(kMain, "PoleMax", cfg.PoleMax);
    ini.WriteBool(kMain, "Extended", cfg.Extended);
    ini.WriteInteger(kMain, "ViewMin", cfg.ViewMin);
    ini.WriteInteger(kMain, "ViewMax", cfg.ViewMax);
    ini.WriteInteger(kMain, "Amplifying", cfg.Amplifying);
    ini.WriteInteger(kMain, "Rapid", cfg.Rapid);
    ini.WriteInteger(kMain, "Correction", cfg.Correction);
    ini.WriteString(kMain, "WorkDir", cfg.WorkDir);
    ini.WriteString(kMain, "TableDir", cfg.TableDir);
    ini.WriteString(kMain, "AutoRecordDir", cfg.AutoRecordDir);
    ini.WriteString(kMain, "LastOpen", cfg.LastOpen);
    ini.WriteBool(kMain, "Visir1", cfg.Visir1);
    ini.WriteBool(kMain, "Visir2", cfg.Visir2);
    ini.WriteBool(kMain, "ToolBar", cfg.ToolBar);
    ini.WriteInteger(kMain, "VisKoord1", cfg.VisKoord1);
    ini.WriteInteger(kMain, "VisKoord2", cfg.VisKoord2);
    ini.WriteBool(kMain, "Mode", cfg.ReceiveMode);
    ini.WriteBool(kMain, "Precision", cfg.Precision);
    ini.WriteInteger(kMain, "MainR", cfg.MainR);
    ini.WriteInteger(kMain, "WaveR", cfg.WaveR);
    ini.WriteString(kMain, "Ku", GainText(cfg.Ku));
}

void WriteGraph(IniFile& ini, const TNdxCfg& cfg) {
    ini.WriteBool(kGraph, "AverageEnable", cfg.GraphAverageEnable);
    ini.WriteInteger(kGraph, "Average", cfg.GraphAverage);
    ini.WriteInteger(kGraph, "MaxScale", cfg.GraphMaxScale);
    ini.WriteInteger(kGraph, "MaxTime", cfg.GraphMaxTime);
}

void WriteLogging(IniFile& ini, const TLogParams& log) {
    // Enable and AutoSave are written so the file keeps the keys, but ReadLogging never reads them
    // back.
    ini.WriteBool(kLogging, "Enable", log.Enable);
    ini.WriteString(kLogging, "FileName", log.FileName);
    ini.WriteBool(kLogging, "Number", log.Number);
    ini.WriteBool(kLogging, "Date", log.Date);
    ini.WriteBool(kLogging, "Time", log.Time);
    ini.WriteBool(kLogging, "RelativeTime", log.RelativeTime);
    ini.WriteBool(kLogging, "Temperature", log.Temperature);
    ini.WriteBool(kLogging, "Freq", log.Freq);
    ini.WriteBool(kLogging, "Koef", log.Koef);
    ini.WriteBool(kLogging, "Moisture", log.Moisture);
    ini.WriteBool(kLogging, "AutoSaveCfg", log.AutoSave);
    ini.WriteInteger(kLogging, "SaveStepCfg", log.SaveStep);
    ini.WriteString(kLogging, "NameMaskCfg", log.NameMask);
    ini.WriteInteger(kLogging, "NumbMaskCfg", log.NumbMask);
}

void WriteSmoothing(IniFile& ini, const TNdxCfg& cfg) {
    ini.WriteInteger(kGliss, "GlissFactor", cfg.GlissFactor);
    ini.WriteBool(kGliss, "Att", cfg.GlissAtt);
    ini.WriteBool(kGliss, "Falling", cfg.GlissFalling);
    ini.WriteBool(kGliss, "Reflect", cfg.GlissReflect);
}

}  // namespace

void DefaultConfig(TNdxCfg& cfg) {
    // Value-initialising first means every field not set below, such as Zoom, ConnectPoints and
    // the port records, starts at zero, false or empty.
    cfg = TNdxCfg{};
    cfg.MainPlacement = Placement(10, 10, 500, 760, true, 0);
    // The style values 0 and 3 are passed through as they stand.
    cfg.MsgPlacement = Placement(160, 60, 360, 290, false, 3);
    cfg.GraphPlacement = Placement(0, 0, 0, 0, false, 3);
    cfg.Rapid = 10;
    // All three directories start as the same current directory.
    cfg.WorkDir = cfg.TableDir = cfg.AutoRecordDir = platform::CurrentDirectory();
    cfg.ToolBar = true;
    cfg.VisKoord1 = 100;
    cfg.VisKoord2 = 1000;
    cfg.ReceiveMode = true;
    cfg.Logging = DefaultLogParams();
    cfg.GraphAverage = 4;
    cfg.GraphMaxScale = 100;
    cfg.GraphMaxTime = 120;
    cfg.MainR = 20;
    cfg.WaveR = 150;
    cfg.Ku = 3.5f;
    DefaultColors(cfg);
    cfg.GlissFactor = 5;
    cfg.GlissAtt = true;
    cfg.Orientation = 1;
    cfg.PrnL = cfg.PrnT = cfg.PrnR = cfg.PrnB = 15;
}

// IniFile is constructed from the file name here and does the file access.
void LoadConfig(const std::string& fileName, TNdxCfg& cfg) {
    const IniFile ini(fileName);
    ReadPlacement(ini, "Position", cfg.MainPlacement);
    ReadPlacement(ini, "MsgWindow", cfg.MsgPlacement);
    ReadPlacement(ini, kGraph, cfg.GraphPlacement);
    ReadColors(ini, "DisplayColors", cfg.DisplayColors);
    ReadColors(ini, "PrinterColors", cfg.PrinterColors);
    ReadColors(ini, "BMPColors", cfg.BmpColors);
    // The port records are replaced by what ReadPortSettings returns, not read over the existing
    // values.
    cfg.Port = link::ReadPortSettings(ini, "Port");
    cfg.SlavePort = link::ReadPortSettings(ini, "SlavePort");
    ReadMainView(ini, cfg);
    ReadMainMeasurement(ini, cfg);
    // Logging is read after the main section, and its Enable and AutoSave flags keep the record's
    // values.
    ReadLogging(ini, cfg.Logging);
    ReadGraphAndSmoothing(ini, cfg);
}

void SaveConfig(const std::string& fileName, const TNdxCfg& cfg) {
    IniFile ini(fileName);
    WritePlacement(ini, "Position", cfg.MainPlacement);
    WritePlacement(ini, "MsgWindow", cfg.MsgPlacement);
    WritePlacement(ini, kGraph, cfg.GraphPlacement);
    WriteColors(ini, "DisplayColors", cfg.DisplayColors);
    WriteColors(ini, "PrinterColors", cfg.PrinterColors);
    WriteColors(ini, "BMPColors", cfg.BmpColors);
    link::WritePortSettings(ini, "Port", cfg.Port);
    link::WritePortSettings(ini, "SlavePort", cfg.SlavePort);
    WriteMain(ini, cfg);
    WriteGraph(ini, cfg);
    WriteLogging(ini, cfg.Logging);
    WriteSmoothing(ini, cfg);
    // Orientation is written as 0 or 1, the same form LoadConfig folds it to.
    ini.WriteInteger(kMain, "Orientation", cfg.Orientation != 0 ? 1 : 0);
    // Nothing reaches the file until this call, so an exception from any earlier write leaves the
    // file as it was.
    ini.UpdateFile();
}

}  // namespace zid::common
