#pragma once

class QWidget;

namespace zid::common {

/// Moves `window` wholly onto the primary screen when its middle stands on no screen (a placement
/// restored from a larger or a detached screen); a window the user can reach stays where it is.
void MoveOntoScreen(QWidget* window);

}  // namespace zid::common
