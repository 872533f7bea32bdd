/*
 * Sets up the QApplication that every program of the suite runs on. The constructor gives it its
 * names, version, desktop entry and icon, records the program directory, and copies the system
 * locale's separators and date and time formats into the suite's current LocaleFormats. notify
 * wraps every event delivery, so an exception thrown by a handler becomes a critical message box
 * over the window from DialogOwner, and the event loop keeps running.
 */
#include "platform/Application.h"

#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <exception>

#include "platform/DialogOwner.h"
#include "platform/LocaleFormats.h"
#include "platform/Paths.h"
#include "platform/Version.h"

namespace zid::platform {

Application::Application(int& argc, char** argv, const QString& programName) : QApplication(argc, argv) {
    setApplicationName(programName);
    setOrganizationName("ziduriva");
    setApplicationVersion(SuiteVersion());
    // Ties the windows to the program's desktop entry (its name and icon in the shell).
    setDesktopFileName("ziduriva-" + programName.toLower());
    // The icon is looked up in the theme under the desktop file name, so setDesktopFileName must
    // run first.
    setWindowIcon(QIcon::fromTheme(desktopFileName()));
    SetProgramDirectory(applicationDirPath().toStdString());
    TakeSystemLocaleFormats();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        QMessageBox::critical(DialogOwner(), applicationName(), QString::fromStdString(error.what()));
    } catch (...) {
        QMessageBox::critical(DialogOwner(), applicationName(), QStringLiteral("Unexpected error"));
    }
    // Reached only after a caught exception; false reports the event as not handled.
    return false;
}

void TakeSystemLocaleFormats() {
    const QLocale locale = QLocale::system();
    LocaleFormats formats;
    const QString point = locale.decimalPoint();
    // Only a single ASCII character is taken as the separator; a multi-character or non-ASCII
    // decimal point falls back to '.'.
    formats.decimalSeparator = point.size() == 1 && point[0].unicode() < 0x80 ? point[0].toLatin1() : '.';
    formats.listSeparator = ListSeparatorFor(formats.decimalSeparator);
    formats.shortDate = NumericShortDate(locale.dateFormat(QLocale::ShortFormat).toStdString());
    formats.longTime = locale.timeFormat(QLocale::LongFormat).toStdString();
    // The long format may name the time zone ("t"); a log column wants the clock only.
    if (formats.longTime.find('t') != std::string::npos)
        formats.longTime = "HH:mm:ss";
    SetCurrentLocale(formats);
}

}  // namespace zid::platform
