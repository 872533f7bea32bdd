// Brennic, the calibration workbench.
#include <QCommandLineParser>
#include <QCoreApplication>

#include "brennic/main/CalibViewForm.h"
#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/QtDialogs.h"

namespace {

// The text that --help prints.
const char kDescription[] =
    "Brennic 4.3, the calibration workbench: views, edits, compares, shifts and converts\n"
    "calibration tables (*.csv) and the tables of configuration files (*.cfg), fits new tables by\n"
    "least squares and checks calibrations against measurement results.\n"
    "\n"
    "Settings are kept in Brennic.ini beside the program when that directory is writable, else in\n"
    "~/.config/ziduriva; the environment variable ZIDURIVA_CONFIG_DIR names another directory.";

/// The file or folder named on the command line, or empty. Parsed before the window system is
/// reached, so that --help and --version also work without a display.
QString ParseCommandLine(int argc, char** argv) {
    // A temporary core application just for parsing; it is destroyed when this function returns,
    // before the real application object is built, since Qt allows only one at a time.
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName("Brennic");
    QCoreApplication::setApplicationVersion("4.3");
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("file",
                                 "A calibration table (*.csv) or configuration file (*.cfg) to show at "
                                 "start, or a folder to open in the file list.",
                                 "[file|folder]");
    // On --help or --version, QCommandLineParser prints its text and exits the process here.
    parser.process(probe);
    const QStringList files = parser.positionalArguments();
    // Only the first positional argument is used; any others are ignored.
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

int main(int argc, char** argv) {
    const QString argument = ParseCommandLine(argc, argv);
    zid::platform::Application application(argc, argv, "Brennic");
    // The context holds a reference to `dialogs`, which is declared before the form and so is
    // destroyed after it.
    zid::platform::QtDialogs dialogs;
    zid::brennic::TBrennicContext context{dialogs, zid::platform::SettingsDirectory(),
                                          zid::platform::ProgramDirectory(), argument.toStdString()};
    zid::brennic::TCalibViewForm form(context);
    form.show();
    return application.exec();
}
