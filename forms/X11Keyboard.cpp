#include "forms/X11Keyboard.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef CENTROVKA_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace forms {

bool TakeKeyboardNow(const QWidget* window) {
#ifdef CENTROVKA_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->isVisible() ||
        !window->windowHandle())
        return false;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // Moving the focus between the program's own windows, in answer to the user's key: the server's
    // current time is as good as the event's.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()),
                        XCB_CURRENT_TIME);
    // A round trip: its reply comes after every event the server sent before the focus moved.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return true;
#else
    (void)window;
    return false;
#endif
}

} // namespace forms
