// Korvel, the measurement station for first-generation moisture meters.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include "korvel/KorvelWindows.h"
#include "korvel/NdxMainForm.h"
#include "link/ComPort.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/QtDialogs.h"
#include "platform/QtInputWatchService.h"
#include "platform/QtProgramStarter.h"
#include "platform/QtTimerService.h"
#include "platform/Version.h"

namespace {

// Shown by --help, beneath the usage line.
const char kDescription[] =
    "Korvel, the measurement station for first-generation moisture meters (firmware 64 and\n"
    "lower): live results and sweep spectra from a meter on a serial port, configuration (*.cfg)\n"
    "and spectrum (*.daz) files.\n"
    "\n"
    "Settings are kept in Korvel.ini in ~/.config/ziduriva when the program is installed, beside\n"
    "a copy of the program in a writable directory; the environment variable ZIDURIVA_CONFIG_DIR\n"
    "names another directory (it is created when missing).";

/// The file named on the command line, or empty. Parsed before the window system is reached, so
/// that --help and --version also work without a display.
QString ParseCommandLine(int argc, char** argv) {
    // This core application exists only while parsing and is destroyed on return, before
    // platform::Application is created. On --help or --version, QCommandLineParser::process prints
    // the text and ends the program.
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName("Korvel");
    QCoreApplication::setApplicationVersion(zid::platform::SuiteVersion());
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("file",
                                 "A configuration (*.cfg) or spectrum (*.daz) file to show at start; the "
                                 "station then starts in analyse mode instead of receiving from the meter.",
                                 "[file]");
    parser.process(probe);
    const QStringList files = parser.positionalArguments();
    // Only the first positional argument is used; any others are ignored. With none, the empty
    // string reaches the context.
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

int main(int argc, char** argv) {
    const QString file = ParseCommandLine(argc, argv);
    zid::platform::Application application(argc, argv, "Korvel");
    zid::platform::QtTimerService timers;
    zid::platform::QtInputWatchService watches;
    zid::platform::QtDialogs dialogs;
    zid::platform::QtProgramStarter programs;
    // The quit hook defers the quit through a zero-delay timer. It then takes effect once the
    // event loop runs, even when requested from inside a handler or before exec starts.
    zid::korvel::TStationContext context{timers,
                                         zid::link::DefaultSerialDevices(),
                                         dialogs,
                                         programs,
                                         zid::platform::SettingsDirectory(),
                                         zid::platform::ProgramDirectory(),
                                         file.toStdString(),
                                         [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); },
                                         &watches};
    // Declared after the services it uses, so it is destroyed before them.
    zid::korvel::TKorvelWindows windows(context);
    windows.Main().show();
    // Returns when the quit hook has stopped the event loop.
    return application.exec();
}
