#pragma once
#include "common/WindowPlacement.h"

class QMainWindow;
class QWidget;

namespace zid::widgets {

/// Position, size and state of `window` from `placement`; sizes of 0 keep the window's own.
void PlaceWindow(QWidget* window, const common::TWindowPlacement& placement);
/// Each of left, top, width and height applied only when above 0, so that a window never placed
/// before keeps its own size and lets the window system place it. The state stays.
void PlaceWherePositive(QWidget* window, const common::TWindowPlacement& placement);
/// The window's state and, in the normal state only, its position and size.
void TakePlacement(const QWidget* window, common::TWindowPlacement& placement);

/// A tool window never placed before goes beside `owner`'s right edge when the screen has room
/// there, else over the upper left of its central widget (clear of the menu and tool bars),
/// instead of wherever the window system puts a new window.
void PlaceBesideWindow(QWidget* window, const QMainWindow* owner);

}  // namespace zid::widgets
