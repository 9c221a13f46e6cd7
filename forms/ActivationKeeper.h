#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QWidget;

namespace forms {

// Every activation the program asks of the window manager goes through here. A window manager may grant
// one and then leave the desktop with no active window at all: measured on openbox, when the user
// minimises the program's windows while the program hands the keyboard on (a modal window closed by a key
// typed ahead), openbox restores them for the program's request, focuses the window on top, then takes its
// own earlier report of the focus for a new loss and finds nothing to focus. The windows stand on the
// screen, inactive, and keys reach no window until the user clicks. So when the program loses the keyboard
// soon after such a request and, once the desktop has settled, no window at all is active while the window
// on top is shown and not minimised, the request is made once more. A loss of the user's own making (a
// click on the desktop, which openbox answers with no active window; another program's window) is left
// alone: it does not follow a request of the program's, or it leaves another window active.
class ActivationKeeper : public QObject {
    Q_OBJECT
public:
    // The one keeper of the application, made on first use.
    static ActivationKeeper& Of();

    // Asks the window manager to activate `window`.
    void Request(QWidget* window);

private:
    explicit ActivationKeeper(QObject* parent);
    void FocusChanged(bool lost);
    void Check();

    QTimer settle_;
    std::chrono::steady_clock::time_point requested_{};
};

} // namespace forms
