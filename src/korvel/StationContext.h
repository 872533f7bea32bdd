#pragma once
#include <functional>
#include <string>

#include "platform/Dialogs.h"
#include "platform/InputWatch.h"
#include "platform/ProgramStarter.h"
#include "platform/SerialDevice.h"
#include "platform/Timer.h"

namespace zid::korvel {

/// What the station takes from its surroundings. The program passes the real services (Qt timers,
/// POSIX serial devices, Qt dialogs, detached processes); tests pass virtual timers, an in-memory
/// line to a simulated meter, scripted dialogs and a recording starter.
struct TStationContext {
    platform::TimerService& Timers;
    platform::SerialDeviceFactory& Devices;
    platform::Dialogs& Dialogs;
    platform::ProgramStarter& Programs;
    std::string SettingsDirectory;  ///< where "Korvel.ini" lives
    std::string ProgramDirectory;   ///< where the other programs of the suite are found
    std::string FileArgument;       ///< the command line's file to open, or empty
    /// Ends the program after the window has closed (the firmware check); the program quits its
    /// event loop, tests record the call.
    std::function<void()> EndProgram;
    /// Tells the link when answer bytes arrive (Qt's socket notifiers); null: every answer waits
    /// its whole answer time.
    platform::InputWatchService* Watches = nullptr;
};

}  // namespace zid::korvel
