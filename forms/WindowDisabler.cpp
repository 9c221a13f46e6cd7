#include "forms/WindowDisabler.h"

#include "forms/Form.h"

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

    // Activation is asynchronous: right after one modal window closes and before the next opens, the
    // platform may not have activated the window underneath yet. Then the form activated last is the
    // one the user was in.
    previous_ = QApplication::activeWindow();
    if (!previous_ || !previous_->isVisible() || previous_ == except) {
        previous_ = nullptr;
        for (const Disabled& entry : disabled_) {
            const auto* form = qobject_cast<const TForm*>(entry.window.data());
            const auto* best = qobject_cast<const TForm*>(previous_.data());
            if (form && (!best || form->LastActivated() > best->LastActivated()))
                previous_ = entry.window;
        }
    }
}

bool WindowDisabler::TakesKeys(const QWidget* window) {
    const auto* form = qobject_cast<const TForm*>(window);
    return window->isVisible() && window->isEnabled() && !(form && form->IsClosing());
}

QWidget* WindowDisabler::ModalTop() {
    QWidget* top = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!TakesKeys(window) || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        if (top)
            return nullptr;
        top = window;
    }
    return top;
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
    if (previous_ && previous_->isVisible())
        previous_->activateWindow();
    previous_ = nullptr;
}

} // namespace forms
