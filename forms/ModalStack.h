#pragma once

#include "forms/WindowSystem.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QWindow;

namespace forms {

// The program's modal showings, innermost last, and everything that depends on them.
// - A showing disables every other visible, enabled window, makes its window a modal dialog of its owner
//   (the window on top before it) and waits in a nested loop until the window is hidden; then exactly
//   the windows it disabled are enabled again, each with its focused control, and the owner is
//   activated. The program's windows and the error box are shown modally through here alone.
// - The window on top is the innermost showing's window (the main window under them all) while it takes
//   keys; there is none while it is going away (the windows behind it are about to change).
// - A modal window that closes with the keyboard hands it to its owner before it goes (HandOver).
// - A user who reaches for a window behind the one on top gets the one on top forward instead.
// Every request to the desktop goes through one WindowSystem; this object listens to the focus alone and
// keeps a single timer for the moments it waits for the desktop.
class ModalStack : public QObject {
    Q_OBJECT
public:
    // The application's stack, made on first use.
    static ModalStack& Of();
    ~ModalStack() override;

    // Puts another window system in place (a test's fake) and returns the one it replaces.
    std::unique_ptr<WindowSystem> UseWindowSystem(std::unique_ptr<WindowSystem> system);
    WindowSystem& System() const { return *system_; }

    // The window under every modal showing: the program's main window, shown without waiting.
    void SetMainWindow(QWidget* window) { main_ = window; }

    // Shows `window` modally and returns once it has been hidden.
    void ShowModal(QWidget* window);
    bool IsShowing(const QWidget* window) const;

    // `leaving`, a modal window, is closing: `hide` runs once the window system has given the keyboard
    // to its owner, at once when there is nothing to hand over, and after a second at the latest. A
    // window the window manager is still giving the keyboard to waits for it first.
    // Meanwhile the window takes no keys (they wait for the window below) and no second hand-over.
    void HandOver(QWidget* leaving, std::function<void()> hide);

    // A window takes keys while it is shown, enabled and not going away.
    static bool TakesKeys(const QWidget* window);
    // The window on top: the innermost modal showing's window, or with none the main window, while it
    // takes keys; null otherwise.
    QWidget* Top() const;
    // A modal window has gone or is going away and the windows behind it are not enabled again yet: the
    // window that takes keys next is about to be there.
    bool Changing() const;

    // Asks the window system to activate `window`.
    void Activate(QWidget* window, WindowSystem::Asker asker = WindowSystem::Asker::Program);
    // Activates a window just shown once it is on the screen. One still on its way is left to the window
    // manager, which activates a new window itself: asked for before the window appears, the activation
    // could come after keys typed ahead have closed the window again; it is asked for once it appears,
    // while it is still on top, unless the window manager has activated it by then.
    void ActivateOnceShown(QWidget* window);
    // The user reached for `reached` (a click, a taskbar, Alt+Tab); when a modal window stands over it,
    // that one comes forward, restored if minimised, so the program never looks frozen.
    void Reached(const QWidget* reached);

    // The application reports every top-level window's show, hide, exposure and change of enabled state
    // here, and whether the window system made it (a minimising hides a window too).
    void WindowChanged(QWidget* window, QEvent::Type type, bool spontaneous);

private:
    struct Disabled {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    struct Showing {
        QPointer<QWidget> window;
        QPointer<QWidget> owner;
        std::vector<Disabled> disabled;
        QEventLoop* loop = nullptr;
    };
    struct Leaving {
        QPointer<QWidget> window;
        QPointer<QWidget> next;
        std::function<void()> hide;
        unsigned id = 0;
        // Not had the keyboard yet: the window manager is still giving it to the window.
        bool awaitingKeyboard = false;
    };
    using Clock = std::chrono::steady_clock;

    explicit ModalStack(QObject* parent);
    Showing* Find(const QWidget* window) const;
    QWidget* OwnerFor(const QWidget* window, const std::vector<Disabled>& disabled) const;
    void Restore(const Showing& showing);
    bool IsHandingOver(const QWidget* window) const;
    void PassKeyboard();
    void FinishHandOver();
    void Hold(QWidget* holder);
    void CheckHold();
    void ReleaseHold();
    void FocusChanged(QWindow* focus);
    void KeepActivation();
    void Schedule();
    void Due();

    std::unique_ptr<WindowSystem> system_;
    QPointer<QWidget> main_;
    std::vector<std::unique_ptr<Showing>> showings_;
    std::optional<Leaving> leaving_;
    unsigned handOvers_ = 0;
    // The window below holds the keyboard through Qt's grab while a window that may be getting it goes
    // away: keys typed in that moment would otherwise fall to no window. Only then: a window manager may
    // not follow a change of focus made during a grab (ICCCM leaves such focus events to the grabbing
    // client), and would lose track of the active window.
    QPointer<QWidget> holder_;
    // When the hand-over and the hold give up on the window system.
    std::optional<Clock::time_point> limit_;
    // When to look whether the desktop was left with no active window after the program's request.
    std::optional<Clock::time_point> settleAt_;
    Clock::time_point requestedAt_{};
    QPointer<QWidget> requested_;
    QPointer<QWidget> activateOnExpose_;
    QTimer timer_;
};

// The top-level widget of a native window of the program, or null.
QWidget* TopLevelOf(const QWindow* window);

} // namespace forms
