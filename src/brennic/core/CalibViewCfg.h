#pragma once
#include <string>

#include "common/WindowPlacement.h"
#include "platform/IniFile.h"

namespace zid::brennic {

/// The workbench's settings record, kept in "Brennic.ini" across runs.
struct TCalibViewCfg {
    int Language = 0;  ///< 0 English, 1 Russian, 2 German, 3 Chinese
    common::TWindowPlacement Placement;
    int LeftSplitter = 250;
    int RightSplitter = 250;
    int HorizontalSplitter = 250;
    std::string WorkDir;
    bool ResultPanel = false;
    bool Calculator = false;
    bool TwoCalibrations = false;  ///< not stored

    static constexpr const char* kFileName = "Brennic.ini";
    static constexpr const char* kSection = "Main";
    static constexpr const char* kPlacementSection = "Position";

    /// Each key with the current value as default; a language outside 0..3 and sizes below 0 keep
    /// the defaults.
    void Read(const platform::IniFile& ini);
    /// Without the placement when `normalState` is false (a maximised window keeps its normal one).
    void Write(platform::IniFile& ini, bool normalState) const;
};

}  // namespace zid::brennic
