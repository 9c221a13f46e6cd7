#include "forms/TypeAhead.h"

#include "forms/ModalStack.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace forms {

TypeAhead::Windows TypeAhead::ProgramWindows() {
    return {&ModalStack::TakesKeys, [] { return ModalStack::Of().Top(); },
            [] { return ModalStack::Of().Changing(); },
            [](QWidget* target, QKeyEvent* event) {
                // To the control with the focus, as Qt would send it, but not through the window: while
                // a window holds the keyboard, Qt would hand the key to that one instead.
                QWidget* focus = target->focusWidget();
                QCoreApplication::sendEvent(focus && focus->isVisible() ? focus : target, event);
            }};
}

TypeAhead::TypeAhead(QObject* parent, Windows windows)
    : QObject(parent)
    , windows_(std::move(windows)) {}

bool TypeAhead::Take(QWidget* widget, const QKeyEvent* event) {
    if (pending_.empty() && windows_.takesKeys(widget))
        return false;
    pending_.push_back({widget, std::unique_ptr<QKeyEvent>(event->clone())});
    Deliver();
    return true;
}

void TypeAhead::WindowsChanged() {
    if (!pending_.empty())
        ScheduleDelivery();
}

void TypeAhead::ScheduleDelivery() {
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scheduled_ = false;
            Deliver();
        },
        Qt::QueuedConnection);
}

QWidget* TypeAhead::TargetFor(QWidget* origin) const {
    if (origin && windows_.takesKeys(origin))
        return origin;
    return windows_.modalTop();
}

void TypeAhead::Deliver() {
    while (!pending_.empty()) {
        QWidget* target = TargetFor(pending_.front().origin);
        if (!target) {
            if (windows_.changing())
                return; // the window that takes it comes with a change of the windows
            pending_.pop_front();
            continue;
        }
        // One key per call, taken off first: delivering may open a modal window, whose loop then takes
        // the keys after it as its windows change, while this call waits inside it.
        const std::unique_ptr<QKeyEvent> event = std::move(pending_.front().event);
        pending_.pop_front();
        if (!pending_.empty())
            ScheduleDelivery();
        windows_.deliver(target, event.get());
        return;
    }
}

} // namespace forms
