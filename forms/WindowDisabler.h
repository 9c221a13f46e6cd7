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

private:
    struct Disabled {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    std::vector<Disabled> disabled_;
    QPointer<QWidget> previous_;
};

} // namespace forms
