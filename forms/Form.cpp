#include "forms/Form.h"

#include "forms/Controls.h"
#include "forms/DecimalSymbol.h"
#include "forms/ErrorBox.h"
#include "forms/ModalStack.h"
#include "forms/Panel.h"
#include "forms/Placement.h"
#include "forms/SingleLine.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <stdexcept>

namespace forms {

TForm::TForm(const char* name, const QString& caption, QSize outerSize, TitleButtons buttons) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons == TitleButtons::All)
        flags |= Qt::WindowMinMaxButtonsHint;
    setWindowFlags(flags);
    setFont(MakeFont({11}));
    resize(outerSize - kFrameExtent);
}

QSize TForm::OuterSize() const {
    return size() + kFrameExtent;
}

void TForm::SetOuterWidth(int width) {
    const int outer = RoundHalfEven(width / devicePixelRatioF());
    resize(std::max(0, outer - kFrameExtent.width()), height());
}

void TForm::SetOuterHeight(int height) {
    const int outer = RoundHalfEven(height / devicePixelRatioF());
    resize(width(), std::max(0, outer - kFrameExtent.height()));
}

void TForm::ShowModal() {
    if (isVisible())
        throw std::runtime_error("Cannot make a visible window modal");
    // As a dialog of the window it was opened from, the window manager keeps it above that window and
    // leaves it out of the taskbar and of Alt+Tab; on X11 only dialogs carry that relation.
    if (windowType() != Qt::Dialog)
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    ModalStack::Of().ShowModal(this);
    // Where the window system reports the window off the screen only later, that report releases it.
    if (QWindow* window = windowHandle(); window && !window->isExposed())
        ReleaseNativeWindow();
}

void TForm::Show() {
    ModalStack& stack = ModalStack::Of();
    stack.SetMainWindow(this);
    show();
    stack.ActivateOnceShown(this);
}

void TForm::PrepareShowing() {
    FormShow();
    if (shownBefore_)
        return;
    shownBefore_ = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(FirstShowPosition(screen->geometry().size(), OuterSize()));
    if (QWidget* first = FirstTabStop())
        first->setFocus(Qt::ActiveWindowFocusReason);
}

bool TForm::HandleKeyPress(QWidget* target, QKeyEvent* event) {
    if (!isEnabled())
        return true;
    const int key = event->key();

    // Ctrl+Tab walks like Tab, as Ctrl+Shift+Tab walks like Shift+Tab.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (QWidget* next = NextTabStop(target, key == Qt::Key_Tab))
            next->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && !qobject_cast<QLineEdit*>(target)) {
        if (QWidget* next = NextInContainer(target, key == Qt::Key_Right || key == Qt::Key_Down)) {
            next->setFocus(Qt::OtherFocusReason);
            if (auto* radio = qobject_cast<QRadioButton*>(next))
                radio->setChecked(true);
        }
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QPushButton*>(target)) {
        static_cast<QPushButton*>(target)->click();
        return true;
    }

    FormKeyDown(key);
    if (TypeDecimalSymbol(target, event))
        return true;

    // A button that saw the press without its release would stay drawn pressed; the space bar presses
    // nothing here anyway, since releases never reach the controls.
    return key == Qt::Key_Space && qobject_cast<QAbstractButton*>(target);
}

bool TForm::TypeDecimalSymbol(QWidget* target, const QKeyEvent* event) {
    if (!(event->modifiers() & Qt::KeypadModifier) ||
        (event->key() != Qt::Key_Period && event->key() != Qt::Key_Comma))
        return false;
    const auto field = std::find(numberFields_.begin(), numberFields_.end(), target);
    if (field == numberFields_.end() || !*field)
        return false;
    const char32_t separator = UserDecimalSymbol();
    (*field)->insert(QString::fromUcs4(&separator, 1));
    return true;
}

void TForm::FormKeyUp(QKeyEvent* event) {
    event->accept();
}

void TForm::HandleFocusIn(QWidget* target, Qt::FocusReason reason) {
    if (target != this && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        ControlEnter(target);
}

void TForm::FormKeyDown(int) {}

void TForm::FormShow() {}

void TForm::FormClose() {}

void TForm::ControlEnter(QWidget*) {}

void TForm::SetTabOrder(std::vector<QWidget*> order) {
    tabOrder_.assign(order.begin(), order.end());
}

void TForm::SetNumberFields(std::vector<QLineEdit*> fields) {
    numberFields_.assign(fields.begin(), fields.end());
    for (QLineEdit* field : fields)
        field->setValidator(new SingleLine(field));
}

void TForm::OnClick(QAbstractButton* button, std::function<void()> handler) {
    connect(button, &QAbstractButton::clicked, this, [handler = std::move(handler)] { RunGuarded(handler); });
}

void TForm::DockControls() {
    DockChildren(this);
}

QWidget* TForm::ResolveTabStop(QWidget* entry) const {
    if (!entry)
        return nullptr;
    const auto radios = entry->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    if (radios.isEmpty())
        return entry;
    const auto checked = std::find_if(radios.begin(), radios.end(), [](auto* r) { return r->isChecked(); });
    return checked != radios.end() ? *checked : radios.front();
}

bool TForm::IsUsable(const QWidget* control) const {
    return control && control->isVisibleTo(this) && control->isEnabled();
}

QWidget* TForm::FirstTabStop() const {
    for (const auto& entry : tabOrder_)
        if (QWidget* stop = ResolveTabStop(entry); IsUsable(stop))
            return stop;
    return nullptr;
}

QWidget* TForm::NextTabStop(const QWidget* from, bool forward) const {
    const int count = static_cast<int>(tabOrder_.size());
    int current = -1;
    for (int i = 0; i < count; ++i) {
        const QWidget* stop = ResolveTabStop(tabOrder_[i]);
        if (from && (stop == from ||
                     (qobject_cast<const QRadioButton*>(from) && tabOrder_[i] == from->parentWidget())))
            current = i;
    }
    if (current < 0)
        current = forward ? count - 1 : 0;
    for (int step = 1; step <= count; ++step) {
        const int index = ((current + (forward ? step : -step)) % count + count) % count;
        if (QWidget* stop = ResolveTabStop(tabOrder_[index]); IsUsable(stop))
            return stop;
    }
    return nullptr;
}

QWidget* TForm::NextInContainer(QWidget* from, bool forward) const {
    if (!from || from == this)
        return nullptr;
    std::vector<QWidget*> siblings;
    if (qobject_cast<QRadioButton*>(from)) {
        for (auto* radio : from->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            siblings.push_back(radio);
    } else {
        for (const auto& entry : tabOrder_)
            if (QWidget* stop = ResolveTabStop(entry); stop && stop->parentWidget() == from->parentWidget())
                siblings.push_back(stop);
    }
    const auto at = std::find(siblings.begin(), siblings.end(), from);
    if (at == siblings.end())
        return nullptr;
    const int count = static_cast<int>(siblings.size());
    const int current = static_cast<int>(at - siblings.begin());
    for (int step = 1; step < count; ++step) {
        QWidget* candidate = siblings[((current + (forward ? step : -step)) % count + count) % count];
        if (IsUsable(candidate))
            return candidate;
    }
    return nullptr;
}

bool TForm::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The focused control shows its focus from the first showing, so Enter's button is seen before any
    // key is pressed: Qt would show it only once the keyboard has moved the focus, and forgets that
    // whenever the window is activated.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        setAttribute(Qt::WA_KeyboardFocusChange);
    return handled;
}

void TForm::closeEvent(QCloseEvent* event) {
    // One on its way out takes no second close. (A window behind a modal one refuses the desktop's close
    // in TApplication, before Qt acts on it.)
    if (closing_) {
        event->ignore();
        return;
    }
    try {
        FormClose();
    } catch (...) {
        event->ignore(); // the close fails with its handler and the window stays
        ReportFailure(std::current_exception());
        return;
    }
    ModalStack& stack = ModalStack::Of();
    if (!stack.IsShowing(this)) {
        event->accept();
        emit Closed();
        return;
    }
    // Closed, a modal window stays until the window manager has given the window below the keyboard:
    // keys the server sends it meanwhile still arrive (Qt would destroy it at once and drop them), and
    // go on to the window below.
    event->ignore();
    closing_ = true;
    emit Closed();
    stack.HandOver(this, [this] { hide(); });
}

void TForm::setVisible(bool visible) {
    // Where the frame stands now, while the window manager still frames the window: once it has let the
    // window go, Qt takes the frame's place for the client's.
    if (!visible && isVisible())
        hiddenAt_ = pos();
    // Every showing passes here, whichever call made it, while the window is still hidden: it is placed
    // before it appears.
    if (visible && !isVisible()) {
        closing_ = false;
        // Minimised while hidden too: the window manager may report a minimising after the close.
        if (isMinimized())
            Unminimise();
        PrepareShowing();
    }
    QWidget::setVisible(visible);
}

void TForm::Unminimise() {
    // Qt keeps the state of a window hidden while minimised and maps it minimised again: out of sight,
    // never active, the program would look frozen behind it. The state is changed with no native window:
    // Qt's X11 backend maps a native window as soon as it leaves the minimised state, and Qt's own
    // setWindowState would make one.
    ReleaseNativeWindow();
    const Qt::WindowStates state = windowState() & ~Qt::WindowMinimized;
    if (QWindow* window = windowHandle())
        window->setWindowStates(state);
    overrideWindowState(state);
}

void TForm::ReleaseNativeWindow() {
    if (!windowHandle() || isVisible())
        return;
    destroy();
    // The next native window is made where the frame stood, as at the first showing.
    if (shownBefore_)
        move(hiddenAt_);
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    DockControls();
}

} // namespace forms
