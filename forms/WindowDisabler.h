#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace forms {

// While a modal window or the error box is up, every other visible, enabled window of the program is
// disabled; afterwards exactly those are enabled again and the window that was on top is activated
// again. Disabling a window makes Qt drop the focus of its controls, so each keeps the control that had
// it and gets it back without the control being entered anew.
class WindowDisabler {
public:
    explicit WindowDisabler(const QWidget* modal);
    ~WindowDisabler();

    WindowDisabler(const WindowDisabler&) = delete;
    WindowDisabler& operator=(const WindowDisabler&) = delete;

    void Restore();

    // The window the modal one belongs to: the one on top when it came up, which asked for it.
    QWidget* Previous() const { return previous_; }

    // A window takes keys while it is shown, enabled and not going away.
    static bool TakesKeys(const QWidget* window);

    // While windows are disabled behind a modal one, the one window that still takes input: it takes keys
    // and is no popup. Null when there is none, or more than one.
    static QWidget* ModalTop();

    // A modal window has gone or is going away and the windows behind it are not enabled again yet: the
    // window that takes keys next is about to be there.
    static bool Changing();

private:
    struct Disabled {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    std::vector<Disabled> disabled_;
    QPointer<const QWidget> modal_;
    QPointer<QWidget> previous_;
    bool restored_ = false;
};

} // namespace forms
