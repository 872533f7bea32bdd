#pragma once

class QWidget;

namespace zid::platform {

/// The window a modal box or dialog is parented to, so that it opens above the window that
/// caused it: the modal dialog in front, else the active window, else the window that was active
/// last (none is active for a moment after a file dialog closes), else the main window. Boxes of
/// the suite's own dialogs never count as a cause.
QWidget* DialogOwner();

/// Starts following which window is active; QtDialogs calls it, further calls do nothing.
void TrackDialogOwner();

}  // namespace zid::platform
