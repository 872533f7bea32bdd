#pragma once
#include <functional>
#include <string>

#include "platform/Dialogs.h"
#include "platform/ProgramStarter.h"
#include "platform/SerialDevice.h"
#include "platform/Timer.h"

namespace zid::denvola {

/// What the manager takes from its surroundings. The program passes the real services (Qt timers,
/// POSIX serial devices, Qt dialogs, detached processes); tests pass virtual timers, an in-memory
/// line to a simulated meter, scripted dialogs and a recording starter.
struct TManagerContext {
    platform::TimerService& Timers;
    platform::SerialDeviceFactory& Devices;
    platform::Dialogs& Dialogs;
    platform::ProgramStarter& Programs;
    std::string SettingsDirectory;  ///< where "Denvola.ini" and "TabDescr.ini" live
    std::string ProgramDirectory;   ///< where the other programs of the suite are found
    /// Ends the program after the window has closed (the firmware check); the program quits its
    /// event loop, tests record the call.
    std::function<void()> EndProgram;
};

}  // namespace zid::denvola
