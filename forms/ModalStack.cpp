#include "forms/ModalStack.h"

#include "forms/QtWindowSystem.h"
#ifdef CENTROVKA_XCB
#include "forms/X11WindowSystem.h"
#endif

#include <QApplication>
#include <QEventLoop>
#include <QWindow>

#include <algorithm>

namespace forms {

namespace {

// Window managers answer an activation within milliseconds, also on a busy machine; this only bounds one
// that never does.
constexpr auto kHandOverLimit = std::chrono::seconds(1);
// A loss of the keyboard this soon after the program's request answers it; later ones are the user's.
constexpr auto kAnswerWithin = std::chrono::seconds(1);
// Long enough for the window manager to have finished the change of focus it was making, and for Qt to
// have read the window states it reported.
constexpr auto kSettle = std::chrono::milliseconds(250);

std::unique_ptr<WindowSystem> PlatformWindowSystem() {
#ifdef CENTROVKA_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11WindowSystem>();
#endif
    return std::make_unique<QtWindowSystem>();
}

} // namespace

QWidget* TopLevelOf(const QWindow* window) {
    if (!window)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

ModalStack& ModalStack::Of() {
    if (auto* stack = qApp->findChild<ModalStack*>(QString(), Qt::FindDirectChildrenOnly))
        return *stack;
    return *new ModalStack(qApp);
}

ModalStack::ModalStack(QObject* parent)
    : QObject(parent)
    , system_(PlatformWindowSystem()) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ModalStack::Due);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ModalStack::FocusChanged);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            ReleaseHold();
    });
}

ModalStack::~ModalStack() = default;

std::unique_ptr<WindowSystem> ModalStack::UseWindowSystem(std::unique_ptr<WindowSystem> system) {
    std::swap(system, system_);
    return system;
}

ModalStack::Showing* ModalStack::Find(const QWidget* window) const {
    const auto found = std::find_if(showings_.rbegin(), showings_.rend(),
                                    [window](const auto& showing) { return showing->window == window; });
    return found != showings_.rend() ? found->get() : nullptr;
}

bool ModalStack::IsShowing(const QWidget* window) const {
    return window && Find(window);
}

QWidget* ModalStack::OwnerFor(const QWidget* window, const std::vector<Disabled>& disabled) const {
    // The innermost window still shown and not going away asked for this one, whether or not the window
    // manager has activated it yet.
    for (auto showing = showings_.rbegin(); showing != showings_.rend(); ++showing) {
        QWidget* candidate = (*showing)->window;
        if (candidate && candidate != window && candidate->isVisible() && !IsHandingOver(candidate))
            return candidate;
    }
    // Over the main window, or whichever window is active where several are shown.
    QWidget* active = QApplication::activeWindow();
    const auto isActive = [active](const Disabled& entry) {
        return entry.window == active;
    };
    if (active && std::any_of(disabled.begin(), disabled.end(), isActive))
        return active;
    return main_ && main_ != window && main_->isVisible() ? main_.data() : nullptr;
}

void ModalStack::ShowModal(QWidget* window) {
    auto owned = std::make_unique<Showing>();
    Showing& showing = *owned;
    showing.window = window;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && other->isEnabled() && other->windowType() != Qt::Popup &&
            other->windowType() != Qt::ToolTip)
            showing.disabled.push_back({other, other->focusWidget()});
    }
    showing.owner = OwnerFor(window, showing.disabled);
    // Disabling a window makes Qt drop its focus: each keeps the control that had it (above).
    for (const Disabled& entry : showing.disabled)
        entry.window->setEnabled(false);
    showings_.push_back(std::move(owned));

    QEventLoop loop;
    showing.loop = &loop;
    window->show(); // its owner and modal mark come with the show (WindowChanged)
    ActivateOnceShown(window);
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    showing.loop = nullptr;
    if (window->isVisible())
        window->hide();
    Restore(showing);
}

void ModalStack::Restore(const Showing& showing) {
    const std::vector<Disabled> disabled = showing.disabled;
    const QPointer<QWidget> owner = showing.owner;
    std::erase_if(showings_, [&showing](const auto& entry) { return entry.get() == &showing; });
    for (const Disabled& entry : disabled) {
        if (!entry.window)
            continue;
        entry.window->setEnabled(true);
        if (entry.focus && entry.focus->window() == entry.window)
            entry.focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (owner && owner->isVisible())
        Activate(owner);
}

bool ModalStack::TakesKeys(const QWidget* window) {
    return window->isVisible() && window->isEnabled() && !Of().IsHandingOver(window);
}

QWidget* ModalStack::Top() const {
    QWidget* top = showings_.empty() ? main_.data() : showings_.back()->window.data();
    return top && TakesKeys(top) ? top : nullptr;
}

bool ModalStack::Changing() const {
    return std::any_of(showings_.begin(), showings_.end(),
                       [](const auto& showing) { return !showing->window || !TakesKeys(showing->window); });
}

bool ModalStack::IsHandingOver(const QWidget* window) const {
    return window && leaving_ && leaving_->window == window;
}

void ModalStack::HandOver(QWidget* leaving, std::function<void()> hide) {
    if (IsHandingOver(leaving))
        return;
    const Showing* showing = Find(leaving);
    QWidget* next = showing ? showing->owner.data() : nullptr;
    // With nothing below to hand the keyboard to (a minimised window takes no activation), the window goes
    // at once.
    if (!system_->HandsKeyboardOver() || !next || !next->isVisible() || next->isMinimized()) {
        hide();
        return;
    }
    FinishHandOver(); // one at a time
    const bool hasKeyboard = system_->HasKeyboard(leaving);
    // Without the keyboard the window is either still getting it from the window manager (shown a moment
    // ago, closed by keys typed ahead: the keyboard is in a window behind it, disabled) or the user types
    // elsewhere, and it goes at once. Unmapped while the manager gives it the keyboard, it would leave the
    // keyboard to no window and the keys typed meanwhile would be lost: it waits for the keyboard and
    // hands it over then.
    const QWidget* focused = TopLevelOf(QGuiApplication::focusWindow());
    if (!hasKeyboard && (!focused || TakesKeys(focused))) {
        hide();
        return;
    }
    leaving_ = Leaving{leaving, next, std::move(hide), ++handOvers_, !hasKeyboard};
    limit_ = Clock::now() + kHandOverLimit;
    Schedule();
    if (hasKeyboard)
        PassKeyboard();
}

void ModalStack::PassKeyboard() {
    leaving_->awaitingKeyboard = false;
    limit_ = Clock::now() + kHandOverLimit;
    Schedule();
    // A window manager hands the activation of a window on to its modal dialog: this one is no longer.
    system_->SetModal(leaving_->window, false);
    Activate(leaving_->next);
}

void ModalStack::FinishHandOver() {
    if (!leaving_)
        return;
    // Qt may take the keyboard for moved while the server kept it in the leaving window: the window
    // manager's grant came with an older time than the focus it replaced, or never came. Unmapped with
    // it, the window would leave the keyboard to no window until the window manager picks one, and the
    // keys typed meanwhile would be lost: the window below holds it instead.
    if (leaving_->window && leaving_->next && QGuiApplication::focusWindow() &&
        system_->HasKeyboard(leaving_->window))
        Hold(leaving_->next);
    const std::function<void()> hide = std::move(leaving_->hide);
    const bool present = !leaving_->window.isNull();
    leaving_.reset();
    if (present && hide)
        hide();
}

void ModalStack::Hold(QWidget* holder) {
    if (!holder->isVisible() || QWidget::keyboardGrabber())
        return;
    holder->grabKeyboard();
    if (QWidget::keyboardGrabber() != holder)
        return;
    holder_ = holder;
    limit_ = Clock::now() + kHandOverLimit;
    Schedule();
}

void ModalStack::CheckHold() {
    if (!holder_)
        return;
    // Over once a window that takes keys has the keyboard: the one on top, or the holder enabled again.
    QWidget* top = Top();
    if (!top && TakesKeys(holder_))
        top = holder_;
    if (top && system_->HasKeyboard(top))
        ReleaseHold();
}

void ModalStack::ReleaseHold() {
    if (holder_ && QWidget::keyboardGrabber() == holder_)
        holder_->releaseKeyboard();
    holder_ = nullptr;
}

void ModalStack::Activate(QWidget* window, WindowSystem::Asker asker) {
    requestedAt_ = Clock::now();
    requested_ = window;
    system_->Activate(window, asker);
}

void ModalStack::ActivateOnceShown(QWidget* window) {
    if (window->windowHandle() && window->windowHandle()->isExposed())
        Activate(window);
    else
        activateOnExpose_ = window;
}

void ModalStack::Reached(const QWidget* reached) {
    QWidget* top = Top();
    if (!top || top == reached || (reached && TakesKeys(reached)))
        return;
    if (top->isMinimized())
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->raise();
    Activate(top, WindowSystem::Asker::User);
}

void ModalStack::WindowChanged(QWidget* window, QEvent::Type type, bool spontaneous) {
    switch (type) {
    case QEvent::Show:
        // The window system restored a window: the user came back to the program (a taskbar, a pager),
        // and a window manager may restore the windows behind a minimised modal one but not that one.
        if (spontaneous) {
            if (QWidget* top = Top(); top && top != window && top->isMinimized())
                Reached(window);
            break;
        }
        // Sent before the native window is mapped: the owner and the mark are there when it appears.
        if (!window->windowHandle())
            break;
        if (const Showing* showing = Find(window)) {
            QWindow* owner = showing->owner ? showing->owner->windowHandle() : nullptr;
            window->windowHandle()->setTransientParent(owner != window->windowHandle() ? owner : nullptr);
            system_->SetModal(window, true);
        } else if (window->windowType() == Qt::Dialog) {
            // Once modal, now shown on its own: it belongs to no window.
            window->windowHandle()->setTransientParent(nullptr);
            system_->SetModal(window, false);
        }
        break;
    case QEvent::Expose:
        // Once on the screen, a window still on top is asked for where the window manager has not
        // activated it by then: one still starting up leaves a window it found already mapped inactive,
        // and one may keep a window that comes up by itself (a late answer of the manual's opener) from
        // the keyboard. Keys typed ahead that closed it meanwhile leave nothing to ask for.
        if (window == activateOnExpose_ && window->windowHandle() && window->windowHandle()->isExposed()) {
            activateOnExpose_ = nullptr;
            if (Top() == window && QGuiApplication::focusWindow() != window->windowHandle())
                Activate(window);
        }
        break;
    case QEvent::Hide:
        if (const Showing* showing = Find(window); showing && showing->loop && !spontaneous)
            showing->loop->quit();
        break;
    default:
        break;
    }
    CheckHold();
}

void ModalStack::FocusChanged(QWindow* focus) {
    if (const QWidget* reached = TopLevelOf(focus))
        Reached(reached);
    // Finished after Qt is done with the change of focus, which still uses the leaving window; a later
    // hand-over is not this one's to finish. One that awaits the keyboard passes it on once it has it.
    if (leaving_ && leaving_->awaitingKeyboard) {
        if (leaving_->window && leaving_->next && focus == leaving_->window->windowHandle())
            PassKeyboard();
    } else if (leaving_ && (!leaving_->window || focus != leaving_->window->windowHandle())) {
        QMetaObject::invokeMethod(
            this,
            [this, id = leaving_->id] {
                if (leaving_ && leaving_->id == id)
                    FinishHandOver();
            },
            Qt::QueuedConnection);
    }
    CheckHold();
    if (focus)
        settleAt_.reset();
    else if (Clock::now() - requestedAt_ < kAnswerWithin)
        settleAt_ = Clock::now() + kSettle;
    Schedule();
}

void ModalStack::KeepActivation() {
    // A window manager may grant the program's request and then leave the desktop with no active window
    // at all, though the window on top stands on the screen: EWMH asks it to keep the focus in a window
    // that can take it. Asked once more, once.
    if (QGuiApplication::focusWindow())
        return;
    QWidget* top = Top();
    if (!top && requested_ && TakesKeys(requested_))
        top = requested_;
    if (!top || top->isMinimized() || !system_->NoWindowActive())
        return;
    Activate(top);
    requestedAt_ = {};
}

void ModalStack::Schedule() {
    std::optional<Clock::time_point> next = limit_;
    if (settleAt_ && (!next || *settleAt_ < *next))
        next = settleAt_;
    if (!next) {
        timer_.stop();
        return;
    }
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*next - Clock::now());
    timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

void ModalStack::Due() {
    const auto now = Clock::now();
    if (limit_ && *limit_ <= now) {
        limit_.reset();
        ReleaseHold();
        FinishHandOver();
    }
    if (settleAt_ && *settleAt_ <= now) {
        settleAt_.reset();
        KeepActivation();
    }
    Schedule();
}

} // namespace forms
