#pragma once

#include "forms/WindowSystem.h"

namespace forms {

// The window system as Qt alone sees it: activation by Qt's request, Qt's view of the focus, no modal
// mark beyond the window's owner (a transient parent, which Qt hands on to the platform), and no
// hand-over to wait for.
class QtWindowSystem final : public WindowSystem {
public:
    void Activate(QWidget* window, Asker asker) override;
    void SetModal(QWidget* window, bool modal) override;
    bool HasKeyboard(const QWidget* window) const override;
    bool NoWindowActive() const override { return false; }
    bool HandsKeyboardOver() const override { return false; }
};

} // namespace forms
