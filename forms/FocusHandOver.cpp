#include "forms/FocusHandOver.h"

#include "forms/ActivationKeeper.h"
#include "forms/KeyboardHold.h"
#include "forms/X11Desktop.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace forms {

namespace {

const QString kHandOverName = QStringLiteral("forms::FocusHandOver");
// Window managers answer an activation within milliseconds, also on a busy machine; this only bounds one
// that never does.
constexpr int kLimitMs = 1000;

} // namespace

bool IsHandingOver(const QWidget* window) {
    return window && window->findChild<QObject*>(kHandOverName, Qt::FindDirectChildrenOnly);
}

void HandFocusOver(QWidget* leaving, QWidget* next, std::function<void()> hide) {
    if (IsHandingOver(leaving))
        return;
    // Qt learns of the focus only when it reads the server's events: the leaving window may have the
    // keyboard already though Qt does not know it yet, so the server is asked. Without the keyboard, or
    // with nothing below to hand it to (a minimised window takes no activation), the window goes at
    // once, and nothing holds the keyboard: the user types elsewhere.
    if (!next || !next->isVisible() || next->isMinimized() || !HasKeyboardNow(leaving)) {
        hide();
        return;
    }
    KeyboardHold::Of().Hold(next);
    auto* handOver = new QObject(leaving);
    handOver->setObjectName(kHandOverName);
    const auto finish = [handOver = QPointer<QObject>(handOver), hide = std::move(hide)] {
        if (!handOver)
            return;
        // Deleting the hand-over ends the connections, this function among them: only locals after it.
        const std::function<void()> run = hide;
        delete handOver.data();
        run();
    };
    // A window manager hands the activation of a window on to its modal dialog: this one is no longer.
    SetModalHint(leaving, false);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, handOver, [leaving, finish](QWindow* focus) {
        // Hidden after Qt has finished with the change of focus, which still uses it.
        if (focus != leaving->windowHandle())
            QMetaObject::invokeMethod(leaving, finish, Qt::QueuedConnection);
    });
    QTimer::singleShot(kLimitMs, handOver, finish);
    ActivationKeeper::Of().Request(next);
}

} // namespace forms
