/*
 * Moves windows between a stored placement record and the screen. PlaceWindow and
 * PlaceWherePositive apply a record, TakePlacement fills one, and PlaceBesideWindow sets a tool
 * window against its owner. States are stored as 0 for normal, 1 for minimized and 2 for
 * maximized; any other code restores the normal state. Both applying functions pass through
 * MoveOntoScreen after they set a geometry.
 */
#include "widgets/WindowPlacing.h"

#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "common/WindowOnScreen.h"

namespace zid::widgets {
namespace {

Qt::WindowStates StateOf(uint8_t state) {
    switch (state) {
        case 1:
            return Qt::WindowMinimized;
        case 2:
            return Qt::WindowMaximized;
        default:
            return Qt::WindowNoState;
    }
}

// Minimized is tested first, so a window that is both minimized and maximized is stored as 1.
uint8_t StateCode(const QWidget* window) {
    if (window->isMinimized())
        return 1;
    if (window->isMaximized())
        return 2;
    return 0;
}

}  // namespace

void PlaceWindow(QWidget* window, const common::TWindowPlacement& placement) {
    if (placement.Width > 0 && placement.Height > 0) {
        window->setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
        common::MoveOntoScreen(window);
    }
    window->setWindowState(StateOf(placement.State));
}

void PlaceWherePositive(QWidget* window, const common::TWindowPlacement& placement) {
    QRect frame = window->geometry();
    frame.setWidth(placement.Width > 0 ? placement.Width : frame.width());
    frame.setHeight(placement.Height > 0 ? placement.Height : frame.height());
    // With neither left nor top above 0, only the size changes, and the position is left to the
    // window system.
    if (placement.Left <= 0 && placement.Top <= 0) {
        window->resize(frame.size());
        return;
    }
    frame.moveTo(placement.Left > 0 ? placement.Left : frame.left(),
                 placement.Top > 0 ? placement.Top : frame.top());
    window->setGeometry(frame);
    common::MoveOntoScreen(window);
}

void TakePlacement(const QWidget* window, common::TWindowPlacement& placement) {
    placement.State = StateCode(window);
    // Outside the normal state the geometry is not read, so the record keeps the last normal
    // position and size for the next restore.
    if (placement.State != 0)
        return;
    const QRect frame = window->geometry();
    placement.Left = frame.left();
    placement.Top = frame.top();
    placement.Width = frame.width();
    placement.Height = frame.height();
}

void PlaceBesideWindow(QWidget* window, const QMainWindow* owner) {
    const QRect main = owner->frameGeometry();
    const QRect available = owner->screen() != nullptr ? owner->screen()->availableGeometry() : main;
    const QPoint central = owner->centralWidget() != nullptr
                               ? owner->centralWidget()->mapToGlobal(QPoint(0, 0))
                               : main.topLeft();
    int left = main.right() + 1;
    // For example, an owner whose right edge is at 1199 gives left 1200. A 300-wide window would
    // then end at 1500, past an available right edge of 1439 (1440 after the +1), so it falls back
    // to the central widget's x.
    if (left + window->frameGeometry().width() > available.right() + 1)
        left = central.x();
    // Both coordinates are kept no less than the available area's left and top.
    window->move(std::max(left, available.left()), std::max(central.y(), available.top()));
}

}  // namespace zid::widgets
