#include "Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace soak {

namespace {

// Windows come and go while they are looked at: a window gone between two requests is not an error.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

constexpr long kIconicState = 3;
constexpr long kSourcePager = 2;

} // namespace

Desktop::Desktop()
    : display_(XOpenDisplay(nullptr)) {
    if (!display_)
        throw std::runtime_error("cannot open the X display");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest extension");
    XSetErrorHandler(IgnoreErrors);
    root_ = DefaultRootWindow(display_);
    screenWidth_ = DisplayWidth(display_, DefaultScreen(display_));
    screenHeight_ = DisplayHeight(display_, DefaultScreen(display_));
    clientList_ = Intern("_NET_CLIENT_LIST");
    activeWindow_ = Intern("_NET_ACTIVE_WINDOW");
    stacking_ = Intern("_NET_CLIENT_LIST_STACKING");
    wmPid_ = Intern("_NET_WM_PID");
    wmName_ = Intern("_NET_WM_NAME");
    utf8_ = Intern("UTF8_STRING");
    frameExtents_ = Intern("_NET_FRAME_EXTENTS");
    wmState_ = Intern("WM_STATE");
    netWmState_ = Intern("_NET_WM_STATE");
    hidden_ = Intern("_NET_WM_STATE_HIDDEN");
    closeWindow_ = Intern("_NET_CLOSE_WINDOW");
    changeState_ = Intern("WM_CHANGE_STATE");
    moveResize_ = Intern("_NET_MOVERESIZE_WINDOW");
    timestamp_ = Intern("_SOAK_TIMESTAMP");
    clock_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, clock_, PropertyChangeMask);
    XSelectInput(display_, root_, PropertyChangeMask | SubstructureNotifyMask);
    XSync(display_, False);
}

Desktop::~Desktop() {
    XCloseDisplay(display_);
}

Atom Desktop::Intern(const char* name) {
    return XInternAtom(display_, name, False);
}

std::vector<unsigned long> Desktop::Cardinals(Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display_, window, property, 0, 1024, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

std::vector<Atom> Desktop::Atoms(Window window, Atom property) {
    std::vector<Atom> atoms;
    for (unsigned long value : Cardinals(window, property, XA_ATOM))
        atoms.push_back(static_cast<Atom>(value));
    return atoms;
}

std::string Desktop::Title(Window window) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display_, window, wmName_, 0, 1024, False, utf8_, &actualType, &format, &count,
                           &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    return title;
}

std::vector<ClientWindow> Desktop::WindowsOf(pid_t pid) {
    std::vector<ClientWindow> windows;
    for (unsigned long id : Cardinals(root_, clientList_, XA_WINDOW)) {
        const auto owner = Cardinals(id, wmPid_, XA_CARDINAL);
        if (owner.empty() || static_cast<pid_t>(owner.front()) != pid)
            continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, id, &attributes))
            continue;
        ClientWindow window;
        window.id = id;
        window.title = Title(id);
        const auto state = Cardinals(id, wmState_, wmState_);
        const auto netState = Atoms(id, netWmState_);
        window.iconic = (!state.empty() && static_cast<long>(state.front()) == kIconicState) ||
                        std::find(netState.begin(), netState.end(), hidden_) != netState.end();
        window.viewable = attributes.map_state == IsViewable && !window.iconic;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, id, root_, 0, 0, &x, &y, &child);
        window.client = {x, y, attributes.width, attributes.height};
        auto extents = Cardinals(id, frameExtents_, XA_CARDINAL);
        extents.resize(4, 0); // left, right, top, bottom
        const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
        const int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
        window.frame = {x - left, y - top, attributes.width + left + right, attributes.height + top + bottom};
        window.titleHeight = top;
        windows.push_back(window);
    }
    return windows;
}

Window Desktop::Active() {
    const auto active = Cardinals(root_, activeWindow_, XA_WINDOW);
    return active.empty() ? None : active.front();
}

Window Desktop::Focus() {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

void Desktop::Key(unsigned long keysym, bool shift) {
    const KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (shift)
        XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
    XFlush(display_);
}

bool Desktop::PointerOnDesktop() {
    Window rootReturn = None, child = None;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    return !XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask) ||
           child == None;
}

bool Desktop::Click(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
    if (PointerOnDesktop())
        return false;
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
    return true;
}

void Desktop::SendToRoot(Window window, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
}

Time Desktop::ServerTime() {
    XChangeProperty(display_, clock_, timestamp_, XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(display_, clock_, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void Desktop::CloseRequest(Window window) {
    SendToRoot(window, closeWindow_, static_cast<long>(ServerTime()), kSourcePager);
}

void Desktop::ActivateRequest(Window window) {
    SendToRoot(window, activeWindow_, kSourcePager, static_cast<long>(ServerTime()));
}

void Desktop::MinimiseRequest(Window window) {
    SendToRoot(window, changeState_, kIconicState);
}

void Desktop::MoveRequest(Window window, int x, int y) {
    constexpr long northWest = 1, hasX = 1L << 8, hasY = 1L << 9;
    SendToRoot(window, moveResize_, northWest | hasX | hasY | (kSourcePager << 12), x, y);
}

void Desktop::Drain(bool* changed) {
    while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        switch (event.type) {
        case PropertyNotify:
            if (event.xproperty.window == root_ &&
                (event.xproperty.atom == clientList_ || event.xproperty.atom == activeWindow_ ||
                 event.xproperty.atom == stacking_))
                *changed = true;
            break;
        case UnmapNotify:
            unmapped_.push_back(event.xunmap.window);
            *changed = true;
            break;
        case DestroyNotify:
            unmapped_.push_back(event.xdestroywindow.window);
            *changed = true;
            break;
        case MapNotify:
        case ConfigureNotify:
            *changed = true;
            break;
        default:
            break;
        }
    }
}

bool Desktop::WaitQuiet(std::chrono::milliseconds quiet, Clock::time_point deadline) {
    auto lastChange = Clock::now();
    for (;;) {
        bool changed = false;
        Drain(&changed);
        const auto now = Clock::now();
        if (changed)
            lastChange = now;
        else if (now - lastChange >= quiet)
            return true;
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Desktop::Watch(Window window) {
    bool changed = false;
    Drain(&changed);
    unmapped_.clear();
    XSelectInput(display_, window, StructureNotifyMask);
    XSync(display_, False);
}

bool Desktop::WaitUnmapped(Window window, Clock::time_point deadline) {
    for (;;) {
        bool changed = false;
        Drain(&changed);
        if (std::find(unmapped_.begin(), unmapped_.end(), window) != unmapped_.end())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace soak
