#include "forms/WindowDisabler.h"

#include <QApplication>

namespace forms {

WindowDisabler::WindowDisabler(const QWidget* except) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == except || !window->isVisible() || !window->isEnabled())
            continue;
        disabled_.push_back({window, window->focusWidget()});
    }
    for (const Disabled& entry : disabled_)
        entry.window->setEnabled(false);
}

WindowDisabler::~WindowDisabler() {
    Restore();
}

void WindowDisabler::Restore() {
    for (const Disabled& entry : disabled_) {
        if (!entry.window)
            continue;
        entry.window->setEnabled(true);
        if (entry.focus && entry.focus->window() == entry.window)
            entry.focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    disabled_.clear();
}

} // namespace forms
