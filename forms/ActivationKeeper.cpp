#include "forms/ActivationKeeper.h"

#include "forms/WindowDisabler.h"
#include "forms/X11Desktop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

// Long enough for the window manager to have finished with the change of focus it was making, and for Qt
// to have read the window states it reported.
constexpr int kSettleMs = 250;

} // namespace

ActivationKeeper::ActivationKeeper(QObject* parent)
    : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ActivationKeeper::Check);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus)
            settle_.stop();
        else
            settle_.start();
    });
}

void ActivationKeeper::Check() {
    if (QGuiApplication::focusWindow())
        return;
    QWidget* top = WindowDisabler::ModalTop();
    if (!top || !top->isVisible() || top->isMinimized() || !DesktopHasNoActiveWindow())
        return;
    top->activateWindow();
}

} // namespace forms
