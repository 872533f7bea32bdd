/*
 * Saves and loads a window placement as seven keys of one ini section, and fits a saved rectangle
 * onto a screen. ReadPlacement passes each field's current value as the default, so a missing key
 * leaves that field unchanged. State and Style are read as integers and narrowed to one byte.
 */
#include "common/WindowPlacement.h"

#include <algorithm>

namespace zid::common {

void WritePlacement(platform::IniFile& ini, const std::string& section, const TWindowPlacement& placement) {
    ini.WriteInteger(section, "Top", placement.Top);
    ini.WriteInteger(section, "Left", placement.Left);
    ini.WriteInteger(section, "Width", placement.Width);
    ini.WriteInteger(section, "Height", placement.Height);
    ini.WriteBool(section, "Visible", placement.Visible);
    ini.WriteInteger(section, "State", placement.State);
    ini.WriteInteger(section, "Style", placement.Style);
}

void ReadPlacement(const platform::IniFile& ini, const std::string& section, TWindowPlacement& placement) {
    placement.Top = ini.ReadInteger(section, "Top", placement.Top);
    placement.Left = ini.ReadInteger(section, "Left", placement.Left);
    placement.Width = ini.ReadInteger(section, "Width", placement.Width);
    placement.Height = ini.ReadInteger(section, "Height", placement.Height);
    placement.Visible = ini.ReadBool(section, "Visible", placement.Visible);
    placement.State = static_cast<uint8_t>(ini.ReadInteger(section, "State", placement.State));
    placement.Style = static_cast<uint8_t>(ini.ReadInteger(section, "Style", placement.Style));
}

// Width and height are capped first, so each clamp's upper bound (screen edge minus window size)
// is never below its lower bound. For example, screen {0,0,1920,1080} and window
// {1800,100,400,300}: Left clamps to 1920-400=1520 and Top stays 100. A window 2500 wide becomes
// 1920 wide at Left 0.
TScreenRect FitOnScreen(TScreenRect window, const TScreenRect& screen) {
    window.Width = std::min(window.Width, screen.Width);
    window.Height = std::min(window.Height, screen.Height);
    window.Left = std::clamp(window.Left, screen.Left, screen.Left + screen.Width - window.Width);
    window.Top = std::clamp(window.Top, screen.Top, screen.Top + screen.Height - window.Height);
    return window;
}

}  // namespace zid::common
