#pragma once

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>

class QWidget;

namespace forms {

// Keys typed while a modal window comes up or goes away. The window manager takes a moment to activate
// a new window, and meanwhile the keys still arrive at the window behind it, now disabled; they belong
// to the modal window, in the order typed, as they would if it had been active at once. A key that
// arrives while no window can take it yet (a modal window has closed and the one behind is not enabled
// again) waits until one can.
class TypeAhead : public QObject {
    Q_OBJECT
public:
    explicit TypeAhead(QObject* parent);

    // Takes a key aimed at the window of the top-level `widget` when it must not go there now: that window
    // is disabled or hidden, or earlier keys are still waiting. False lets it through as it is.
    bool Take(QWidget* widget, const QKeyEvent* event);

private:
    struct Pending {
        QPointer<QWidget> origin;
        std::unique_ptr<QKeyEvent> event;
        QElapsedTimer waiting;
    };

    void Deliver();
    static QWidget* TargetFor(const QWidget* origin);

    std::deque<Pending> pending_;
    QTimer retry_;
    const QKeyEvent* delivering_ = nullptr;
};

} // namespace forms
