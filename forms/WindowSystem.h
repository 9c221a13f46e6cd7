#pragma once

class QWidget;

namespace forms {

// What the form layer asks of the desktop it runs on. One implementation speaks X11's window-manager
// protocol (EWMH); the other is plain Qt and serves every other platform (Windows, a native Wayland
// session, Qt's offscreen platform). Tests put a fake in its place.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Who wants a window active: the program itself, or the user, whose reach for one of the program's
    // windows (a click, a taskbar, Alt+Tab) the program answers with the window on top.
    enum class Asker { Program, User };

    // Asks for `window` to become the active window.
    virtual void Activate(QWidget* window, Asker asker) = 0;
    // Marks a top-level window as a modal dialog of the window it belongs to, or takes the mark away,
    // whether the window is shown or not yet.
    virtual void SetModal(QWidget* window, bool modal) = 0;
    // Whether `window` has the keyboard right now, as the window system itself sees it (Qt learns of a
    // change of focus later, when it reads the window system's events).
    virtual bool HasKeyboard(const QWidget* window) const = 0;
    // Whether the desktop states that no window at all is active; false where it cannot tell.
    virtual bool NoWindowActive() const = 0;
    // Whether the keyboard goes from a closing modal window to the one below through a window manager
    // that may lag behind: the closing window then stays until the focus has left it, and the window
    // below holds the keyboard meanwhile. Elsewhere the closing window goes at once.
    virtual bool HandsKeyboardOver() const = 0;
};

} // namespace forms
