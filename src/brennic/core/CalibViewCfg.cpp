/*
 * Loads and saves the workbench's settings record in an ini file. Every read uses the value the
 * field already holds as its default, and a stored value out of range also leaves that value in
 * place.
 */
#include "brennic/core/CalibViewCfg.h"

#include "common/MessageTables.h"

namespace zid::brennic {
namespace {

// Reads a splitter size. A stored value outside 0..10000, such as -5 or 20000, is ignored and the
// current size is kept.
int ReadSize(const platform::IniFile& ini, const char* key, int current) {
    const int value = ini.ReadInteger(TCalibViewCfg::kSection, key, current);
    return value >= 0 && value <= 10000 ? value : current;
}

}  // namespace

void TCalibViewCfg::Read(const platform::IniFile& ini) {
    const int language = ini.ReadInteger(kSection, "Language", Language);
    // Values outside 0..LanguageCount-1 leave the field unchanged.
    if (language >= 0 && language < common::LanguageCount)
        Language = language;
    common::ReadPlacement(ini, kPlacementSection, Placement);
    LeftSplitter = ReadSize(ini, "LeftSplitter", LeftSplitter);
    RightSplitter = ReadSize(ini, "RightSplitter", RightSplitter);
    HorizontalSplitter = ReadSize(ini, "HorizontalSplitter", HorizontalSplitter);
    WorkDir = ini.ReadString(kSection, "WorkDir", WorkDir);
    ResultPanel = ini.ReadBool(kSection, "ResultPanel", ResultPanel);
    Calculator = ini.ReadBool(kSection, "Calculator", Calculator);
}

void TCalibViewCfg::Write(platform::IniFile& ini, bool normalState) const {
    // When normalState is false, no placement keys are written at all.
    if (normalState)
        common::WritePlacement(ini, kPlacementSection, Placement);
    // TwoCalibrations is neither read nor written, so it starts from its default on each run.
    ini.WriteInteger(kSection, "LeftSplitter", LeftSplitter);
    ini.WriteInteger(kSection, "RightSplitter", RightSplitter);
    ini.WriteInteger(kSection, "HorizontalSplitter", HorizontalSplitter);
    ini.WriteString(kSection, "WorkDir", WorkDir);
    ini.WriteBool(kSection, "ResultPanel", ResultPanel);
    ini.WriteBool(kSection, "Calculator", Calculator);
    ini.WriteInteger(kSection, "Language", Language);
}

}  // namespace zid::brennic
