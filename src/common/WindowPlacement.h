#pragma once
#include <cstdint>
#include <string>

#include "platform/IniFile.h"

namespace zid::common {

/// Where a window stands and how; stored in an ini section of its own.
struct TWindowPlacement {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    bool Visible = false;
    uint8_t State = 0;  ///< 0 normal, 1 minimised, 2 maximised
    uint8_t Style = 0;  ///< 0 normal, 3 stays on top

    bool operator==(const TWindowPlacement&) const = default;
};

/// A rectangle on the desktop, in pixels.
struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const TScreenRect&) const = default;
};

/// `window` moved onto `screen` (and made no larger than it), so that a placement saved on a
/// larger or another screen opens where the user can reach it; a window already wholly on the
/// screen stays where it is.
TScreenRect FitOnScreen(TScreenRect window, const TScreenRect& screen);

void WritePlacement(platform::IniFile& ini, const std::string& section, const TWindowPlacement& placement);
/// Reads each key with the record's current value as default.
void ReadPlacement(const platform::IniFile& ini, const std::string& section, TWindowPlacement& placement);

}  // namespace zid::common
