#include "common/WindowOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "common/WindowPlacement.h"

namespace zid::common {

void MoveOntoScreen(QWidget* window) {
    const QRect frame = window->geometry();
    // A window whose middle is on a screen can be reached and moved by the user: it stays.
    if (QGuiApplication::screenAt(frame.center()))
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const TScreenRect fitted = FitOnScreen({frame.left(), frame.top(), frame.width(), frame.height()},
                                           {area.left(), area.top(), area.width(), area.height()});
    const QRect onScreen(fitted.Left, fitted.Top, fitted.Width, fitted.Height);
    if (onScreen != frame)
        window->setGeometry(onScreen);
}

}  // namespace zid::common
