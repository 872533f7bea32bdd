#pragma once
#include <string>

#include "platform/Dialogs.h"

namespace zid::brennic {

/// What the workbench takes from its surroundings; tests pass scripted dialogs and directories
/// of their own.
struct TBrennicContext {
    platform::Dialogs& Dialogs;
    std::string SettingsDirectory;  ///< where "Brennic.ini" and "TabDescr.ini" live
    std::string ProgramDirectory;   ///< the working folder when the settings name none
    std::string Argument;           ///< the command line's file or folder, or empty
};

}  // namespace zid::brennic
