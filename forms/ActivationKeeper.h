#pragma once

#include <QObject>
#include <QTimer>

namespace forms {

// A window manager may grant the program's activation and then leave the desktop with no active window at
// all: measured on openbox, when the user minimises the program's windows while the program hands the
// keyboard on (a modal window closed by a key typed ahead), openbox restores them, focuses the window on
// top, then takes its own earlier report of the focus for a new loss and finds nothing to focus. The
// windows stand on the screen, inactive, and keys reach no window until the user clicks. So when the
// program has lost the keyboard and, once the desktop has settled, no window at all is active while the
// window on top is shown and not minimised, that window asks for the activation once more. A keyboard
// taken by another program leaves that program's window active, which this never touches.
class ActivationKeeper : public QObject {
    Q_OBJECT
public:
    explicit ActivationKeeper(QObject* parent);

private:
    void Check();

    QTimer settle_;
};

} // namespace forms
