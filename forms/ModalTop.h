#pragma once

class QWidget;

namespace forms {

// Asks the window manager to activate a window just shown when it is on the screen already. One still on
// its way is left to the window manager, which activates a new window itself: asked for before the window
// appears, the activation could reach the window manager after keys typed ahead have closed the window
// again, and the keyboard would go back to a window on its way out.
void ActivateOnceShown(QWidget* window);

// The user reached for a window behind a modal one (a click, the taskbar, Alt+Tab, a pager): the modal
// window comes forward instead, restored if it was minimised, so the program never looks frozen. Asked
// of the window manager, which then gives it the keyboard.
void BringModalTopForward(const QWidget* reached);

} // namespace forms
