#include "forms/ModalTop.h"

#include "forms/WindowDisabler.h"

#include <QWidget>
#include <QWindow>

namespace forms {

void ActivateOnceShown(QWidget* window) {
    if (window->windowHandle() && window->windowHandle()->isExposed())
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
