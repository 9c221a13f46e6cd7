#include "forms/ModalTop.h"

#include "forms/WindowDisabler.h"

#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

constexpr const char* kActivationPending = "forms_activationPending";

} // namespace

void ActivateOnceShown(QWidget* window) {
    if (window->windowHandle() && window->windowHandle()->isExposed()) {
        window->activateWindow();
        return;
    }
    window->setProperty(kActivationPending, true);
}

void WindowShownOnScreen(QWidget* window) {
    if (!window->property(kActivationPending).toBool())
        return;
    window->setProperty(kActivationPending, QVariant());
    if (WindowDisabler::TakesKeys(window) && !window->isActiveWindow())
        window->activateWindow();
}

void BringModalTopForward(const QWidget* reached) {
    QWidget* top = WindowDisabler::ModalTop();
    if (!top || top == reached || (reached && WindowDisabler::TakesKeys(reached)))
        return;
    if (top->isMinimized())
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->raise();
    top->activateWindow();
}

} // namespace forms
