/*
 * Chooses the parent widget for message boxes and dialogs. TrackDialogOwner hooks
 * focusWindowChanged, so that LastActive holds the last active window that is not a message, file,
 * colour or input box. DialogOwner tries, in order, the modal widget, the active window, that
 * remembered window if it is still visible, and finally the first visible parentless top-level
 * widget.
 */
#include "platform/DialogOwner.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace zid::platform {
namespace {

QPointer<QWidget>& LastActive() {
    // A QPointer turns null when its widget is destroyed, so a closed window is never handed out.
    static QPointer<QWidget> window;
    return window;
}

bool IsBox(const QWidget* window) {
    return qobject_cast<const QMessageBox*>(window) || qobject_cast<const QFileDialog*>(window) ||
           qobject_cast<const QColorDialog*>(window) || qobject_cast<const QInputDialog*>(window);
}

void Remember(QWidget* window) {
    if (window && !IsBox(window))
        LastActive() = window;
}

QWidget* MainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !window->parentWidget() && !IsBox(window))
            return window;
    return nullptr;
}

}  // namespace

void TrackDialogOwner() {
    static bool tracking = false;
    // The static flag makes repeat calls do nothing. Without qApp there is nothing to connect to.
    if (tracking || !qApp)
        return;
    tracking = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp,
                     [](QWindow*) { Remember(QApplication::activeWindow()); });
    Remember(QApplication::activeWindow());
}

QWidget* DialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && !IsBox(active))
        return active;
    if (QWidget* last = LastActive(); last && last->isVisible())
        return last;
    return MainWindow();
}

}  // namespace zid::platform
