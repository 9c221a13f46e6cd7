#include "forms/X11Keyboard.h"

#include "forms/WindowDisabler.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef CENTROVKA_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace forms {

#ifdef CENTROVKA_XCB
namespace {

// The X window `id` belongs to a window of the program that takes keys now.
bool TakesKeys(xcb_window_t id) {
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == id)
            return WindowDisabler::TakesKeys(widget);
    return false;
}

// While a modal window goes away, the window manager may still give it the keyboard (an activation asked
// for when it came up and handled only now), and once it is unmapped the focus falls back to the root
// until the window manager picks the next window: a key typed then reaches no client. The program holds
// the keyboard itself meanwhile, every key reported to the window below, until the window manager has
// given the focus to a window of the program that takes keys.
class KeyboardHold final : public QObject, public QAbstractNativeEventFilter {
public:
    KeyboardHold(QObject* parent, xcb_connection_t* connection)
        : QObject(parent)
        , connection_(connection) {
        setObjectName(QStringLiteral("forms::KeyboardHold"));
        // Without a window manager no focus may come at all; a hold never outlasts this.
        limit_.setSingleShot(true);
        limit_.setInterval(1000);
        connect(&limit_, &QTimer::timeout, this, &KeyboardHold::Release);
        qApp->installNativeEventFilter(this);
    }
    ~KeyboardHold() override { Release(); }

    void Hold(xcb_window_t window) {
        Release();
        const xcb_grab_keyboard_cookie_t cookie = xcb_grab_keyboard(connection_, 0, window, XCB_CURRENT_TIME,
                                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(connection_, cookie, nullptr);
        // Another client's grab (the window manager's Alt+Tab) already has every key: nothing to hold.
        held_ = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        if (held_)
            limit_.start();
    }

    void Release() {
        if (!held_)
            return;
        held_ = false;
        limit_.stop();
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (!held_ || type != QByteArrayLiteral("xcb_generic_event_t"))
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // The focus fallen back to the pointer's window or the root is no window manager's choice.
        if (focus->detail <= XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL && TakesKeys(focus->event))
            Release();
        return false;
    }

private:
    xcb_connection_t* connection_;
    QTimer limit_;
    bool held_ = false;
};

} // namespace
#endif

bool TakeKeyboardNow(const QWidget* window) {
#ifdef CENTROVKA_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->isVisible() ||
        !window->windowHandle())
        return false;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    auto* hold = dynamic_cast<KeyboardHold*>(
        qApp->findChild<QObject*>(QStringLiteral("forms::KeyboardHold"), Qt::FindDirectChildrenOnly));
    if (!hold)
        hold = new KeyboardHold(qApp, connection);
    const auto id = static_cast<xcb_window_t>(window->winId());
    hold->Hold(id);
    // Moving the focus between the program's own windows, in answer to the user's key: the server's
    // current time is as good as the event's.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    // A round trip: its reply comes after every event the server sent before the focus moved.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return true;
#else
    (void)window;
    return false;
#endif
}

} // namespace forms
