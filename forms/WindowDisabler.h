#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

namespace forms {

// While a modal window or the error box is up, every other visible, enabled window of the program is
// disabled; afterwards exactly those are enabled again and the window that was active is activated
// again. Disabling a window makes Qt drop the focus of its controls, so each keeps the control that had
// it and gets it back without the control being entered anew.
class WindowDisabler {
public:
    explicit WindowDisabler(const QWidget* except);
    ~WindowDisabler();

    WindowDisabler(const WindowDisabler&) = delete;
    WindowDisabler& operator=(const WindowDisabler&) = delete;

    void Restore();

    // The window that was active when the modal one came up: the one the modal window belongs to.
    QWidget* Previous() const { return previous_; }

    // A window takes keys while it is shown, enabled and not closing.
    static bool TakesKeys(const QWidget* window);

    // While windows are disabled behind a modal one, the one window that still takes input: it takes keys
    // and is no popup. Null when there is none, or more than one, as while a modal window is
    // closing and the windows behind it are not yet enabled again.
    static QWidget* ModalTop();

private:
    struct Disabled {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    std::vector<Disabled> disabled_;
    QPointer<QWidget> previous_;
};

} // namespace forms
