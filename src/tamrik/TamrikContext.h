#pragma once
#include <functional>
#include <string>

#include "platform/Dialogs.h"
#include "platform/InputWatch.h"
#include "platform/SerialDevice.h"
#include "platform/Timer.h"

namespace zid::tamrik {

/// What the configurator takes from its surroundings. The program passes the real services (Qt
/// timers, POSIX serial devices, Qt dialogs); tests pass virtual timers, an in-memory line to a
/// simulated meter, scripted dialogs and directories of their own.
struct TTamrikContext {
    platform::TimerService& Timers;
    platform::SerialDeviceFactory& Devices;
    platform::Dialogs& Dialogs;
    std::string SettingsDirectory;     ///< where "Tamrik.ini" lives: the current directory at start
    std::string DescriptionDirectory;  ///< where the table description store "TabDescr.ini" lives
    /// Ends the program after the window has closed (the firmware check); the program quits its
    /// event loop, tests record the call.
    std::function<void()> EndProgram;
    /// Tells the link when answer bytes arrive (Qt's socket notifiers); null: every answer waits
    /// its whole answer time.
    platform::InputWatchService* Watches = nullptr;
};

}  // namespace zid::tamrik
