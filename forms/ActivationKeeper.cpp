#include "forms/ActivationKeeper.h"

#include "forms/WindowDisabler.h"
#include "forms/X11Desktop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

const QString kName = QStringLiteral("forms::ActivationKeeper");
// Long enough for the window manager to have finished the change of focus it was making, and for Qt to
// have read the window states it reported.
constexpr int kSettleMs = 250;
// A loss this soon after the program's request answers it; later ones are the user's doing.
constexpr auto kAnswerWithin = std::chrono::seconds(1);

} // namespace

ActivationKeeper& ActivationKeeper::Of() {
    if (auto* keeper = qApp->findChild<ActivationKeeper*>(kName, Qt::FindDirectChildrenOnly))
        return *keeper;
    return *new ActivationKeeper(qApp);
}

ActivationKeeper::ActivationKeeper(QObject* parent)
    : QObject(parent) {
    setObjectName(kName);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ActivationKeeper::Check);
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* focus) { FocusChanged(focus == nullptr); });
}

void ActivationKeeper::Request(QWidget* window) {
    requested_ = std::chrono::steady_clock::now();
    window->activateWindow();
}

void ActivationKeeper::FocusChanged(bool lost) {
    if (!lost)
        settle_.stop();
    else if (std::chrono::steady_clock::now() - requested_ < kAnswerWithin)
        settle_.start();
}

void ActivationKeeper::Check() {
    if (QGuiApplication::focusWindow())
        return;
    QWidget* top = WindowDisabler::ModalTop();
    if (!top || top->isMinimized() || !DesktopHasNoActiveWindow())
        return;
    // Once only: the time of the program's request stays, so a second loss is left to the user.
    top->activateWindow();
}

} // namespace forms
