#pragma once

class QWidget;

namespace forms {

// Asks the window manager to activate a window just shown, once it is on the screen. Asked for before,
// the activation would reach the window manager only when the window appears, which may be after it has
// been closed again by keys typed ahead: the window manager would then give the keyboard back to a window
// on its way out. Once it is on the screen it is activated only while it is still the window on top.
void ActivateOnceShown(QWidget* window);

// The window has appeared on the screen: its pending activation, if any, is asked for now.
void WindowShownOnScreen(QWidget* window);

// The user reached for a window behind a modal one (a click, the taskbar, Alt+Tab, a pager): the modal
// window comes forward instead, restored if it was minimised, so the program never looks frozen. Asked
// of the window manager, which then gives it the keyboard.
void BringModalTopForward(const QWidget* reached);

} // namespace forms
