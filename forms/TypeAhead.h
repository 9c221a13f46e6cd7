#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QWidget;

namespace forms {

// Keys typed while a modal window comes up or goes away. The window manager takes a moment to activate
// a new window, and meanwhile the keys still arrive at the window behind it, now disabled; they belong
// to the modal window, in the order typed, as they would if it had been active at once. A key that
// arrives while no window can take it yet (a modal window is going away and the one behind is not
// enabled again) waits until one can: nothing is polled, the queue moves on when the windows change.
// A key that finds no window and nothing under way that would make one take keys is dropped.
class TypeAhead : public QObject {
    Q_OBJECT
public:
    // What the queue needs to know of the program's windows; the program's own by default, a stand-in
    // in tests.
    struct Windows {
        std::function<bool(const QWidget*)> takesKeys;
        // The one window that takes input while the others are disabled behind it, or null.
        std::function<QWidget*()> modalTop;
        // A window that takes keys is about to be there (a modal window is going away).
        std::function<bool()> changing;
        std::function<void(QWidget* target, QKeyEvent* event)> deliver;
    };
    static Windows ProgramWindows();

    explicit TypeAhead(QObject* parent, Windows windows = ProgramWindows());

    // Takes a key aimed at the window of the top-level `widget` when it must not go there now: that window
    // does not take keys, or earlier keys are still waiting. False lets it through as it is.
    bool Take(QWidget* widget, const QKeyEvent* event);

    // Something that decides where keys go has changed: a window was shown, hidden, enabled or disabled.
    // The waiting keys move on from the event loop.
    void WindowsChanged();

    std::size_t Waiting() const { return pending_.size(); }

private:
    struct Pending {
        QPointer<QWidget> origin;
        std::unique_ptr<QKeyEvent> event;
    };

    void Deliver();
    void ScheduleDelivery();
    QWidget* TargetFor(QWidget* origin) const;

    Windows windows_;
    std::deque<Pending> pending_;
    bool scheduled_ = false;
};

} // namespace forms
