#pragma once

#include <functional>

class QWidget;

namespace forms {

// A modal window that goes away hands the keyboard to the window below it through the window manager
// (_NET_WM_ACTIVE_WINDOW), and only once the focus has left it is `hide` run. Hidden first, the window
// would take the focus with it: until the window manager picked the next window, keys typed would go to
// no window of the program. Meanwhile the window takes no keys (those typed wait for the window below)
// and no second close. When the window does not have the keyboard, or nothing is below, `hide` runs at
// once; a window manager that does not answer is given a second.
void HandFocusOver(QWidget* leaving, QWidget* next, std::function<void()> hide);

// The window is handing the keyboard on and takes no keys.
bool IsHandingOver(const QWidget* window);

} // namespace forms
