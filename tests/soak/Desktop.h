#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace soak {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// One top-level window of the program as the window manager manages it.
struct ClientWindow {
    Window id = 0;
    std::string title;
    bool viewable = false; // mapped and not minimised
    bool iconic = false;   // minimised (WM_STATE or _NET_WM_STATE_HIDDEN)
    Rect client;           // the client area on the screen
    Rect frame;            // the client area with the window manager's decoration
    int titleHeight = 0;   // the top of the decoration: the title bar
};

// The X server seen by a user and a window manager's clients: input through XTest, the window manager's
// requests as a taskbar or pager sends them, and what the window manager publishes on the root window.
class Desktop {
public:
    using Clock = std::chrono::steady_clock;

    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    Rect Screen() const { return {0, 0, screenWidth_, screenHeight_}; }

    // The managed windows of process `pid`, oldest mapping first: the last one is the one shown last.
    std::vector<ClientWindow> WindowsOf(pid_t pid);
    Window Active();
    Window Focus();

    void Key(unsigned long keysym, bool shift);
    // A click of the left button, unless the point lies on the bare desktop: false then.
    bool Click(int x, int y);
    // Whether the pointer rests on the bare desktop, no window under it.
    bool PointerOnDesktop();
    void CloseRequest(Window window);
    void ActivateRequest(Window window);
    void MinimiseRequest(Window window);
    void MoveRequest(Window window, int x, int y);

    // Waits until the window manager has published no change of its windows, their stacking or the
    // active window for `quiet`, at most until `deadline`. False when it never went quiet.
    bool WaitQuiet(std::chrono::milliseconds quiet, Clock::time_point deadline);
    // Unmap notifications of `window` are collected from now on.
    void Watch(Window window);
    // Whether a watched window has been unmapped (or destroyed) since it was watched, waiting at most until
    // `deadline`.
    bool WaitUnmapped(Window window, Clock::time_point deadline);

private:
    Atom Intern(const char* name);
    std::vector<unsigned long> Cardinals(Window window, Atom property, Atom type);
    std::vector<Atom> Atoms(Window window, Atom property);
    std::string Title(Window window);
    void SendToRoot(Window window, Atom type, long l0, long l1 = 0, long l2 = 0, long l3 = 0, long l4 = 0);
    // The X server's time now, as a pager has it from the user's click: managers weigh a request by it.
    Time ServerTime();
    void Drain(bool* changed);

    Display* display_;
    Window root_;
    Window clock_; // an unmapped window of the driver's own whose property changes tell the server's time
    int screenWidth_, screenHeight_;
    Atom clientList_, activeWindow_, stacking_, wmPid_, wmName_, utf8_, frameExtents_, wmState_, netWmState_,
        hidden_, closeWindow_, changeState_, moveResize_, timestamp_;
    std::vector<Window> unmapped_;
};

} // namespace soak
