// Tamrik, the compact configurator for first-generation moisture meters.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "link/ComPort.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/QtDialogs.h"
#include "platform/QtInputWatchService.h"
#include "platform/QtTimerService.h"
#include "platform/Version.h"
#include "tamrik/QxMainForm.h"
#include "tamrik/TamrikWindows.h"

namespace {

const char kDescription[] =
    "Tamrik, the compact configurator for first-generation moisture meters (firmware 64 and\n"
    "lower) in the field: the serial link and the meter's own address and baud rate, live\n"
    "moisture, the current output range, averaging, calibration tables and commands,\n"
    "configuration files and the dielectric parameters of the material.\n"
    "\n"
    "Settings are kept in Tamrik.ini in the current directory, or in ~/.config/ziduriva when the\n"
    "program is installed. The table descriptions (TabDescr.ini) are read from ~/.config/ziduriva,\n"
    "or beside a copy of the program in a writable directory. The environment variable\n"
    "ZIDURIVA_CONFIG_DIR names another directory in place of ~/.config/ziduriva.";

/// Tamrik takes no arguments: one given is named and ignored. --help and --version are answered
/// before the window system is reached, so that they also work without a display.
void ParseCommandLine(int argc, char** argv) {
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName("Tamrik");
    QCoreApplication::setApplicationVersion(zid::platform::SuiteVersion());
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(probe);
    for (const QString& argument : parser.positionalArguments())
        std::fprintf(stderr, "Tamrik takes no arguments; '%s' is ignored (see --help).\n",
                     qPrintable(argument));
}

/// The configurator keeps its settings in the current directory; an installed one, started from
/// the menu in any directory, keeps them with the suite's other settings.
std::string TamrikIniDirectory() {
    if (zid::platform::IsInstallDirectory(zid::platform::ProgramDirectory()))
        return zid::platform::SettingsDirectory();
    return zid::platform::CurrentDirectory();
}

}  // namespace

int main(int argc, char** argv) {
    ParseCommandLine(argc, argv);
    zid::platform::Application application(argc, argv, "Tamrik");
    zid::platform::QtTimerService timers;
    zid::platform::QtInputWatchService watches;
    zid::platform::QtDialogs dialogs;
    zid::tamrik::TTamrikContext context{timers,
                                        zid::link::DefaultSerialDevices(),
                                        dialogs,
                                        TamrikIniDirectory(),
                                        zid::platform::SettingsDirectory(),
                                        [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); },
                                        &watches};
    zid::tamrik::TTamrikWindows windows(context);
    windows.Main().show();
    return application.exec();
}
