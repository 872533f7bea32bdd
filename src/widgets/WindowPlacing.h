#pragma once
#include "common/WindowPlacement.h"

class QWidget;

namespace zid::widgets {

/// Position, size and state of `window` from `placement`; sizes of 0 keep the window's own.
void PlaceWindow(QWidget* window, const common::TWindowPlacement& placement);
/// Each of left, top, width and height applied only when above 0, so that a window never placed
/// before keeps its own size and lets the window system place it. The state stays.
void PlaceWherePositive(QWidget* window, const common::TWindowPlacement& placement);
/// The window's state and, in the normal state only, its position and size.
void TakePlacement(const QWidget* window, common::TWindowPlacement& placement);

}  // namespace zid::widgets
