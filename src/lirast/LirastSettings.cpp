/*
 * Loads and saves the viewer's "Main" section, plus the nested search and window-placement
 * settings, through an IniFile. Reading starts from whatever the record already holds, so each
 * missing key keeps the caller's value; within this function only the language is checked
 * afterwards. Writing uses the same section and key names as reading.
 */
#include "lirast/LirastSettings.h"

#include "common/MessageTables.h"

namespace zid::lirast {

namespace {

const char* const kMain = "Main";

}  // namespace

void ReadLirastSettings(const platform::IniFile& ini, TLirastSettings& s) {
    // An out-of-range language, whether from the file or already in the record, falls back to 0
    // rather than being clamped, so 7 and -1 both become 0.
    s.Language = ini.ReadInteger(kMain, "Language", s.Language);
    if (s.Language < 0 || s.Language >= common::LanguageCount)
        s.Language = 0;
    s.VerticalSplitter = ini.ReadInteger(kMain, "VerticalSplitter", s.VerticalSplitter);
    s.HorizontalSplitter = ini.ReadInteger(kMain, "HorizontalSplitter", s.HorizontalSplitter);
    s.HorizontalSplitter2 = ini.ReadInteger(kMain, "HorizontalSplitter2", s.HorizontalSplitter2);
    s.VerticalSplitter2 = ini.ReadInteger(kMain, "VerticalSplitter2", s.VerticalSplitter2);
    s.WorkDir = ini.ReadString(kMain, "WorkDir", s.WorkDir);
    s.Visir1Position = ini.ReadFloat(kMain, "Visir1Position", s.Visir1Position);
    s.Visir2Position = ini.ReadFloat(kMain, "Visir2Position", s.Visir2Position);
    s.Visir1Visible = ini.ReadBool(kMain, "Visir1Visible", s.Visir1Visible);
    s.Visir2Visible = ini.ReadBool(kMain, "Visir2Visible", s.Visir2Visible);
    s.MinViewFreq = ini.ReadFloat(kMain, "MinViewFreq", s.MinViewFreq);
    s.MaxViewFreq = ini.ReadFloat(kMain, "MaxViewFreq", s.MaxViewFreq);
    // Unlike the other keys, the search settings start from their struct's own defaults, not from
    // the values already held in s.
    s.MinimumFinder = ReadMinimumFinder(ini);
    // The two placements go through the common helpers under the names Position and MinWindow, the
    // same names the write below uses.
    common::ReadPlacement(ini, "Position", s.Position);
    common::ReadPlacement(ini, "MinWindow", s.MinWindow);
}

void WriteLirastSettings(platform::IniFile& ini, const TLirastSettings& s) {
    ini.WriteInteger(kMain, "Language", s.Language);
    ini.WriteInteger(kMain, "VerticalSplitter", s.VerticalSplitter);
    ini.WriteInteger(kMain, "HorizontalSplitter", s.HorizontalSplitter);
    ini.WriteInteger(kMain, "HorizontalSplitter2", s.HorizontalSplitter2);
    ini.WriteInteger(kMain, "VerticalSplitter2", s.VerticalSplitter2);
    ini.WriteString(kMain, "WorkDir", s.WorkDir);
    ini.WriteFloat(kMain, "Visir1Position", s.Visir1Position);
    ini.WriteFloat(kMain, "Visir2Position", s.Visir2Position);
    ini.WriteBool(kMain, "Visir1Visible", s.Visir1Visible);
    ini.WriteBool(kMain, "Visir2Visible", s.Visir2Visible);
    ini.WriteFloat(kMain, "MinViewFreq", s.MinViewFreq);
    ini.WriteFloat(kMain, "MaxViewFreq", s.MaxViewFreq);
    WriteMinimumFinder(ini, s.MinimumFinder);
    common::WritePlacement(ini, "Position", s.Position);
    common::WritePlacement(ini, "MinWindow", s.MinWindow);
}

}  // namespace zid::lirast
