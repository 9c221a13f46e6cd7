#pragma once

#include "forms/WindowSystem.h"

#include <optional>

namespace forms {

// The window system of an X11 desktop, spoken through its window manager's protocol (EWMH, ICCCM).
// Only the rules are relied on, never one window manager's ways:
// - activation is asked with _NET_ACTIVE_WINDOW; the window manager decides when (and whether) it
//   grants it, so the focus is read from the server, which knows before Qt does. The program asks as an
//   application (source 1); what answers a user's direct action on its windows is asked as such
//   (source 2), which a window manager's focus-stealing prevention leaves to the user;
// - a modal dialog carries _NET_WM_STATE_MODAL and WM_TRANSIENT_FOR its owner: the window manager keeps
//   it above that window and gives it the activation the owner is asked for;
// - _NET_ACTIVE_WINDOW on the root says which window is active, None when none is.
class X11WindowSystem final : public WindowSystem {
public:
    void Activate(QWidget* window, Asker asker) override;
    void SetModal(QWidget* window, bool modal) override;
    bool HasKeyboard(const QWidget* window) const override;
    bool NoWindowActive() const override;
    bool HandsKeyboardOver() const override { return true; }

private:
    // The root's _NET_ACTIVE_WINDOW; nothing where the window manager keeps none.
    std::optional<unsigned> ActiveWindow() const;
};

} // namespace forms
