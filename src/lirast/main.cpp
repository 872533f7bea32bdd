// Lirast, the offline spectrum viewer: browses stored configuration files and searches resonances.
#include <QCommandLineParser>
#include <QCoreApplication>

#include "lirast/SpectrViewForm.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/QtDialogs.h"
#include "platform/QtProgramStarter.h"
#include "platform/QtTimerService.h"
#include "platform/Version.h"

namespace {

// Shown by --help together with the options.
const char kDescription[] =
    "Lirast, the spectrum viewer: browses a folder of stored meter configuration files (*.cfg,\n"
    "both versions), shows the chosen file's spectrum, values and moisture graph, searches the\n"
    "resonance with eight methods and starts the calibration workbench Brennic on the file.\n"
    "\n"
    "Settings are kept in Lirast.ini in ~/.config/ziduriva when the program is installed, beside\n"
    "a copy of the program in a writable directory; the environment variable ZIDURIVA_CONFIG_DIR\n"
    "names another directory (it is created when missing).";

/// The argument, or empty. Parsed before the window system is reached, so that --help and
/// --version also work without a display.
QString ParseCommandLine(int argc, char** argv) {
    // A temporary application object that QCommandLineParser needs; it is destroyed on return,
    // before main creates the real one, because Qt permits one at a time.
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName("Lirast");
    QCoreApplication::setApplicationVersion(zid::platform::SuiteVersion());
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("path",
                                 "A configuration file to show at start (its folder is browsed), or a "
                                 "folder to browse.",
                                 "[path]");
    // Prints and exits for --help, --version or an unknown option, so main goes no further in
    // those cases.
    parser.process(probe);
    const QStringList paths = parser.positionalArguments();
    // Only the first positional argument is used; any others are ignored.
    return paths.isEmpty() ? QString() : paths.first();
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before the platform application, so that help and version output work without a
    // display.
    const QString argument = ParseCommandLine(argc, argv);
    zid::platform::Application application(argc, argv, "Lirast");
    // The services are declared before the window, so they are destroyed after it.
    zid::platform::QtTimerService timers;
    zid::platform::QtDialogs dialogs;
    zid::platform::QtProgramStarter programs;
    zid::lirast::TSpectrViewForm window({timers, dialogs, programs, zid::platform::SettingsDirectory(),
                                         zid::platform::ProgramDirectory(), argument.toStdString()});
    window.show();
    // Runs the event loop until the window closes and returns its exit code.
    return application.exec();
}
