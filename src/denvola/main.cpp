// Denvola, the manager for second-generation moisture meters.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include "denvola/DenvolaWindows.h"
#include "denvola/ManagerContext.h"
#include "denvola/QxManageMainForm.h"
#include "link/ComPort.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/QtDialogs.h"
#include "platform/QtProgramStarter.h"
#include "platform/QtTimerService.h"
#include "platform/Version.h"

namespace {

const char kDescription[] =
    "Denvola, the manager for second-generation moisture meters (firmware 65 and higher):\n"
    "live results and the sweep spectrum from a meter on a serial port, version 2 configuration\n"
    "files (*.cfg), results logging and configuration autosave, the moisture graph.\n"
    "\n"
    "Settings are kept in Denvola.ini in ~/.config/ziduriva when the program is installed, beside\n"
    "a copy of the program in a writable directory; the environment variable ZIDURIVA_CONFIG_DIR\n"
    "names another directory (it is created when missing). The meter's port is set in section\n"
    "[Port] (PortName=ttyUSB0).";

/// Takes no arguments; parsed before the window system is reached, so that --help and --version
/// also work without a display.
void ParseCommandLine(int argc, char** argv) {
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName("Denvola");
    QCoreApplication::setApplicationVersion(zid::platform::SuiteVersion());
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(probe);
    if (!parser.positionalArguments().isEmpty()) {
        fprintf(stderr, "Denvola takes no file argument: %s\n",
                qPrintable(parser.positionalArguments().first()));
        ::exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ParseCommandLine(argc, argv);
    zid::platform::Application application(argc, argv, "Denvola");
    zid::platform::QtTimerService timers;
    zid::platform::QtDialogs dialogs;
    zid::platform::QtProgramStarter programs;
    zid::denvola::TManagerContext context{timers,
                                          zid::link::DefaultSerialDevices(),
                                          dialogs,
                                          programs,
                                          zid::platform::SettingsDirectory(),
                                          zid::platform::ProgramDirectory(),
                                          [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }};
    zid::denvola::TDenvolaWindows windows(context);
    windows.Main().show();
    return application.exec();
}
