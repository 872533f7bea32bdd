#pragma once
#include <QApplication>

namespace zid::platform {

/// The application object of every program: an exception that escapes an event handler is shown
/// in a message box and the program goes on. At construction it also takes the program directory,
/// the locale formats of the system, the application's names, its desktop entry and its icon.
class Application : public QApplication {
public:
    Application(int& argc, char** argv, const QString& programName);
    bool notify(QObject* receiver, QEvent* event) override;
};

/// Decimal and list separators, short date and long time of the system's locale.
void TakeSystemLocaleFormats();

}  // namespace zid::platform
