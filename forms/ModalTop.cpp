#include "forms/ModalTop.h"

#include "forms/ActivationKeeper.h"
#include "forms/WindowDisabler.h"

#include <QWidget>
#include <QWindow>

namespace forms {

void ActivateOnceShown(QWidget* window) {
    if (window->windowHandle() && window->windowHandle()->isExposed())
        ActivationKeeper::Of().Request(window);
}

void BringModalTopForward(const QWidget* reached) {
    QWidget* top = WindowDisabler::ModalTop();
    if (!top || top == reached || (reached && WindowDisabler::TakesKeys(reached)))
        return;
    if (top->isMinimized())
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->raise();
    ActivationKeeper::Of().Request(top);
}

} // namespace forms
