#include "forms/WindowDisabler.h"

#include "forms/ActivationKeeper.h"
#include "forms/Application.h"
#include "forms/FocusHandOver.h"
#include "forms/Form.h"

#include <QApplication>

#include <algorithm>

namespace forms {

namespace {

// The modal showings under way, innermost last; none where the application is no TApplication.
std::vector<const WindowDisabler*>* Showings() {
    auto* application = qobject_cast<TApplication*>(QCoreApplication::instance());
    return application ? &application->ModalShowings() : nullptr;
}

} // namespace

WindowDisabler::WindowDisabler(const QWidget* modal)
    : modal_(modal) {
    // The window on top is the one that asked, whether or not the window manager has activated it yet:
    // right after one modal window closes and the next opens, the active window may still be an older one.
    previous_ = ModalTop();
    if (previous_ == modal)
        previous_ = nullptr;
    if (!previous_) {
        previous_ = QApplication::activeWindow();
        if (previous_ && (!previous_->isVisible() || previous_ == modal))
            previous_ = nullptr;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == modal || !window->isVisible() || !window->isEnabled())
            continue;
        disabled_.push_back({window, window->focusWidget()});
    }
    if (!previous_) {
        for (const Disabled& entry : disabled_) {
            const auto* form = qobject_cast<const TForm*>(entry.window.data());
            const auto* best = qobject_cast<const TForm*>(previous_.data());
            if (form && (!best || form->LastActivated() > best->LastActivated()))
                previous_ = entry.window;
        }
    }
    for (const Disabled& entry : disabled_)
        entry.window->setEnabled(false);
    if (auto* showings = Showings())
        showings->push_back(this);
}

bool WindowDisabler::TakesKeys(const QWidget* window) {
    return window->isVisible() && window->isEnabled() && !IsHandingOver(window);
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

bool WindowDisabler::Changing() {
    const auto* showings = Showings();
    return showings && std::any_of(showings->begin(), showings->end(), [](const WindowDisabler* showing) {
               return !showing->modal_ || !TakesKeys(showing->modal_);
           });
}

WindowDisabler::~WindowDisabler() {
    Restore();
}

void WindowDisabler::Restore() {
    if (restored_)
        return;
    restored_ = true;
    if (auto* showings = Showings())
        std::erase(*showings, this);
    for (const Disabled& entry : disabled_) {
        if (!entry.window)
            continue;
        entry.window->setEnabled(true);
        if (entry.focus && entry.focus->window() == entry.window)
            entry.focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    disabled_.clear();
    if (previous_ && previous_->isVisible())
        ActivationKeeper::Of().Request(previous_);
    previous_ = nullptr;
}

} // namespace forms
