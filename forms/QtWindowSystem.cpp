#include "forms/QtWindowSystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace forms {

void QtWindowSystem::Activate(QWidget* window, Asker) {
    window->activateWindow();
}

void QtWindowSystem::SetModal(QWidget*, bool) {}

bool QtWindowSystem::HasKeyboard(const QWidget* window) const {
    return window && window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
}

} // namespace forms
