/*
 * Hold grabs the keyboard for a visible window and starts a one-shot timer. Check ends the grab
 * early once the top modal window has the keyboard; the timeout or an inactive application ends it
 * regardless. These paths meet in Release, which clears holder_.
 */
#include "forms/KeyboardHold.h"

#include "forms/WindowDisabler.h"
#include "forms/X11Desktop.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

constexpr int kLimitMs = 1000;
const QString kName = QStringLiteral("forms::KeyboardHold");

} // namespace

KeyboardHold& KeyboardHold::Of() {
    if (auto* hold = qApp->findChild<KeyboardHold*>(kName, Qt::FindDirectChildrenOnly))
        return *hold;
    return *new KeyboardHold(qApp);
}

KeyboardHold::KeyboardHold(QObject* parent)
    : QObject(parent) {
    // Of() finds the instance by this name; without it each call would make another.
    setObjectName(kName);
    limit_.setSingleShot(true);
    limit_.setInterval(kLimitMs);
    connect(&limit_, &QTimer::timeout, this, &KeyboardHold::Release);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &KeyboardHold::Check);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            Release();
    });
}

void KeyboardHold::Hold(QWidget* holder) {
    // Only X11 hands the focus over through a window manager that may lag behind.
    if (!holder || !holder->isVisible() || QWidget::keyboardGrabber() ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    holder->grabKeyboard();
    // The grab may not take effect, as under -nograb; then nothing is recorded and no timer
    // starts.
    if (QWidget::keyboardGrabber() != holder)
        return;
    holder_ = holder;
    limit_.start();
}

void KeyboardHold::Check() {
    if (!holder_)
        return;
    QWidget* top = WindowDisabler::ModalTop();
    if (top && HasKeyboardNow(top))
        Release();
}

void KeyboardHold::Release() {
    limit_.stop();
    // Another widget may have taken the grab since, and that one must be left alone.
    if (holder_ && QWidget::keyboardGrabber() == holder_)
        holder_->releaseKeyboard();
    holder_ = nullptr;
}

} // namespace forms
