#include "forms/X11Keyboard.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef CENTROVKA_XCB
#include <xcb/xcb.h>
#endif

namespace forms {

void TakeKeyboardNow(const QWidget* window) {
#ifdef CENTROVKA_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->isVisible() ||
        !window->windowHandle())
        return;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Moving the focus between the program's own windows, in answer to the user's key: the server's
    // current time is as good as the event's.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
#else
    (void)window;
#endif
}

} // namespace forms
