#pragma once
#include <string>

namespace zid::platform {
class Dialogs;
class ProgramStarter;
class TimerService;
}  // namespace zid::platform

namespace zid::lirast {

/// What the viewer's windows are handed from outside: the program's timers, dialogs and program
/// starter (fakes in tests), where "Lirast.ini" lives, the program folder and the command line's
/// argument.
struct TLirastContext {
    platform::TimerService& Timers;
    platform::Dialogs& Dialogs;
    platform::ProgramStarter& Programs;
    std::string SettingsDir;
    std::string ProgramDir;
    std::string Argument;
};

}  // namespace zid::lirast
