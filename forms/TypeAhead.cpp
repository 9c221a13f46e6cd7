#include "forms/TypeAhead.h"

#include "forms/WindowDisabler.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

// A key that finds no window for this long is dropped rather than typed into a later, unrelated one.
constexpr qint64 kGiveUpMs = 2000;
} // namespace

TypeAhead::TypeAhead(QObject* parent)
    : QObject(parent) {
    retry_.setSingleShot(true);
    retry_.setInterval(1);
    connect(&retry_, &QTimer::timeout, this, &TypeAhead::Deliver);
}

bool TypeAhead::Take(QWidget* widget, const QKeyEvent* event) {
    // A window just hidden may still have the keyboard for a moment: what reaches it is typed ahead too.
    if (event == delivering_ || (pending_.empty() && WindowDisabler::TakesKeys(widget)))
        return false;
    Pending key{widget, std::unique_ptr<QKeyEvent>(event->clone()), {}};
    key.waiting.start();
    pending_.push_back(std::move(key));
    Deliver();
    return true;
}

QWidget* TypeAhead::TargetFor(const QWidget* origin) {
    if (origin && WindowDisabler::TakesKeys(origin))
        return const_cast<QWidget*>(origin);
    return WindowDisabler::ModalTop();
}

void TypeAhead::Deliver() {
    while (!pending_.empty()) {
        QWidget* target = TargetFor(pending_.front().origin);
        if (!target || !target->windowHandle()) {
            if (pending_.front().waiting.elapsed() < kGiveUpMs) {
                retry_.start();
                return;
            }
            pending_.pop_front();
            continue;
        }
        // Taken off first: delivering may open a modal window, and the keys after it are then delivered
        // from that window's loop, which this call does not return to until the window has closed.
        const std::unique_ptr<QKeyEvent> event = std::move(pending_.front().event);
        pending_.pop_front();
        if (!pending_.empty())
            retry_.start();
        const QKeyEvent* const outer = delivering_;
        delivering_ = event.get();
        QCoreApplication::sendEvent(target->windowHandle(), event.get());
        delivering_ = outer;
    }
}

} // namespace forms
