#include "forms/X11WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace forms {

namespace {

struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* Connection() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t Root(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

std::vector<xcb_atom_t> States(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return {first, first + reply->value_len};
}

} // namespace

void X11WindowSystem::Activate(QWidget* window, Asker asker) {
    xcb_connection_t* connection = Connection();
    if (asker == Asker::Program || !connection) {
        // Qt asks as an application, with the time of the user's last input.
        window->activateWindow();
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = Atom(connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2; // a direct action of the user's
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, Root(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

void X11WindowSystem::SetModal(QWidget* window, bool modal) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t modalState = Atom(connection, "_NET_WM_STATE_MODAL");
    if (!window->windowHandle()->isVisible()) {
        // A withdrawn window's state is the client's to write; Qt keeps it when it maps the window.
        std::vector<xcb_atom_t> states = States(connection, id, state);
        std::erase(states, modalState);
        if (modal)
            states.push_back(modalState);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(states.size()), states.data());
    } else {
        // A mapped one's is the window manager's: it is asked.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = state;
        message.data.data32[0] = modal ? 1 : 0; // add, remove
        message.data.data32[1] = modalState;
        message.data.data32[3] = 1; // asked for by an application
        xcb_send_event(connection, 0, Root(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection);
}

bool X11WindowSystem::HasKeyboard(const QWidget* window) const {
    xcb_connection_t* connection = Connection();
    if (!connection || !window || !window->internalWinId())
        return false;
    const Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return reply && reply->focus == static_cast<xcb_window_t>(window->internalWinId());
}

std::optional<unsigned> X11WindowSystem::ActiveWindow() const {
    xcb_connection_t* connection = Connection();
    if (!connection)
        return std::nullopt;
    const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, Root(connection), active, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW || reply->value_len != 1)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool X11WindowSystem::NoWindowActive() const {
    const std::optional<xcb_window_t> active = ActiveWindow();
    return active && *active == XCB_WINDOW_NONE;
}

} // namespace forms
