#include "forms/Application.h"

#include "forms/DecimalSymbol.h"
#include "forms/ErrorBox.h"
#include "forms/Form.h"
#include "forms/ModalStack.h"
#include "forms/TypeAhead.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QStyleFactory>
#include <QWindow>

#include <clocale>
#include <exception>
#ifdef Q_OS_UNIX
#include <langinfo.h>
#endif

namespace forms {

namespace {

// Qt's own texts are UTF-8 whatever the locale, but Xlib writes a window's legacy title (WM_NAME, which
// xdotool and older window managers and taskbars read) through the C library's character type. Started
// without a locale (a container, a service, env -i) the Cyrillic titles would reach the desktop garbled.
// Only the character type changes: numbers keep the user's regional formats.
void UseUtf8CharacterType() {
#ifdef Q_OS_UNIX
    const QByteArray codeset(nl_langinfo(CODESET));
    if (codeset.compare("UTF-8", Qt::CaseInsensitive) != 0 &&
        codeset.compare("utf8", Qt::CaseInsensitive) != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , typeAhead_(new TypeAhead(this)) {
    UseUtf8CharacterType(); // after QApplication, which sets the locale from the environment
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // A window behind a modal one is disabled but keeps its look, as it would on the desktop it came from.
    QPalette palette = QApplication::palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, colorRole, palette.color(QPalette::Active, colorRole));
    }
    setPalette(palette);
    setQuitOnLastWindowClosed(false);
    ModalStack::Of(); // it follows the focus from the start
}

int TApplication::Run(TForm* mainForm) {
    connect(mainForm, &TForm::Closed, this, &QCoreApplication::quit, Qt::QueuedConnection);
    mainForm->Show();
    return exec();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return Dispatch(receiver, event);
    } catch (...) {
        ReportFailure(std::current_exception());
    }
    return true;
}

bool TApplication::DispatchToWindow(QWindow* window, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (QWidget* widget = TopLevelOf(window))
            return typeAhead_->Take(widget, static_cast<QKeyEvent*>(event));
        break;
    case QEvent::Expose:
        if (QWidget* widget = TopLevelOf(window)) {
            ModalStack::Of().WindowChanged(widget, QEvent::Expose, true);
            // Reported in order with the keys sent to the window: when a hidden window is reported off
            // the screen, every key it was sent has been delivered.
            if (auto* form = qobject_cast<TForm*>(widget); form && !form->isVisible() && !window->isExposed())
                QMetaObject::invokeMethod(form, &TForm::ReleaseNativeWindow, Qt::QueuedConnection);
        }
        break;
    case QEvent::MouseButtonPress:
        // Also when the window is active already and the window manager has nothing to activate.
        if (QWidget* widget = TopLevelOf(window))
            ModalStack::Of().Reached(widget);
        break;
    case QEvent::Close:
        // A window behind a modal one takes no orders from the window system. Refused here, before Qt
        // would take a window whose own close is still running (the start screen's) for closed already
        // and unmap it.
        if (auto* form = qobject_cast<TForm*>(TopLevelOf(window)); form && !form->isEnabled()) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

bool TApplication::Dispatch(QObject* receiver, QEvent* event) {
    if (receiver->isWindowType() && DispatchToWindow(static_cast<QWindow*>(receiver), event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn: {
        auto* target = qobject_cast<QWidget*>(receiver);
        auto* form = target ? qobject_cast<TForm*>(target->window()) : nullptr;
        if (!form)
            break;
        if (event->type() == QEvent::KeyRelease) {
            form->FormKeyUp(static_cast<QKeyEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Qt hands a key to the window that holds the keyboard whichever window it was typed in; one
            // that no longer takes keys (a modal window came up over it) passes it on.
            if (!ModalStack::TakesKeys(form)) {
                typeAhead_->Take(form, key);
                return true;
            }
            if (form->HandleKeyPress(target, key))
                return true;
        } else {
            form->HandleFocusIn(target, static_cast<QFocusEvent*>(event)->reason());
        }
        break;
    }
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        // Where keys go depends on which windows are shown and enabled.
        if (auto* widget = qobject_cast<QWidget*>(receiver); widget && widget->isWindow()) {
            // Qt's delivery clears the mark of the window system's own showing and hiding.
            const QEvent::Type type = event->type();
            const bool spontaneous = event->spontaneous();
            const bool handled = QApplication::notify(receiver, event);
            typeAhead_->WindowsChanged();
            ModalStack::Of().WindowChanged(widget, type, spontaneous);
            return handled;
        }
        break;
    case QEvent::LocaleChange:
        // Qt passes the application's change on to every widget; one announcement is enough.
        if (receiver == this)
            emit DecimalSeparatorChanged(UserDecimalSymbol());
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, event);
}

} // namespace forms
