#pragma once

class QWidget;

namespace forms {

// Gives the window system's keyboard focus to `window` at once, where the window system is X11, and
// waits until the server has done so: every key typed before has then reached the program. Asking the
// window manager to activate a window takes a round trip; when the window that had the focus is unmapped
// before it ends, the keys typed in between go to no window. Until the window manager has given the
// focus to a window of the program that takes keys, the program holds the keyboard, every key reported
// to `window`. Elsewhere this does nothing and returns false.
bool TakeKeyboardNow(const QWidget* window);

} // namespace forms
