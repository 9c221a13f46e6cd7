#pragma once

class QWidget;

namespace forms {

// Marks a top-level window as a modal dialog for the window manager (_NET_WM_STATE_MODAL), or takes the
// mark away, where the window system is X11; elsewhere it does nothing. The window manager then keeps the
// window above the one it belongs to, and activating that one activates the modal window instead. The
// program's windows are modal by its own rules, not Qt's, so Qt does not set the mark itself. Before the
// window is shown the mark is written into the window's state, which Qt keeps when it maps the window;
// while it is shown the window manager is asked to change it.
void SetModalHint(QWidget* window, bool modal);

// Whether the X server's keyboard focus is in `window` right now, asked of the server itself: Qt learns
// of a change of focus only when it reads the server's events, later. Elsewhere than on X11: Qt's view.
bool HasKeyboardNow(const QWidget* window);

// Whether the window manager states that no window at all is active (_NET_ACTIVE_WINDOW is None). False
// where the window system is not X11 or the window manager does not keep that property.
bool DesktopHasNoActiveWindow();

} // namespace forms
