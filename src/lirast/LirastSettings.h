#pragma once
#include <string>

#include "common/WindowPlacement.h"
#include "lirast/MinimumFinderSettings.h"
#include "platform/IniFile.h"

namespace zid::lirast {

inline constexpr char kLirastSettingsFile[] = "Lirast.ini";
inline constexpr char kRecentFoldersSection[] = "RecentFolders";

/// The viewer's settings file, section "Main" and the search tool's sections.
struct TLirastSettings {
    int Language = 0;
    int VerticalSplitter = 250;     ///< width of the browser panel
    int HorizontalSplitter = 250;   ///< height of the folder tree
    int HorizontalSplitter2 = 250;  ///< height of the spectrum panel
    int VerticalSplitter2 = 250;    ///< width of the moisture graph
    std::string WorkDir;            ///< empty: the program folder
    double Visir1Position = 57;     ///< MHz
    double Visir2Position = 333;
    bool Visir1Visible = false;
    bool Visir2Visible = false;
    double MinViewFreq = 0;  ///< MHz
    double MaxViewFreq = 900;
    TMinimumFinderSettings MinimumFinder;
    common::TWindowPlacement Position;
    common::TWindowPlacement MinWindow{30, 20, 0, 0, false, 0, 0};  ///< top 30, left 20

    bool operator==(const TLirastSettings&) const = default;
};

/// Every key with the record's value as default; a language outside 0..3 becomes 0.
void ReadLirastSettings(const platform::IniFile& ini, TLirastSettings& settings);
void WriteLirastSettings(platform::IniFile& ini, const TLirastSettings& settings);

}  // namespace zid::lirast
