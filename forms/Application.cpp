#include "forms/Application.h"

#include "forms/ErrorBox.h"
#include "forms/Form.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QStyleFactory>

#include <exception>

namespace forms {

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv) {
    setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // A window behind a modal one is disabled but keeps its look, as it would on the desktop it came from.
    QPalette palette = QApplication::palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, colorRole, palette.color(QPalette::Active, colorRole));
    }
    setPalette(palette);
    setQuitOnLastWindowClosed(false);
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

bool TApplication::Dispatch(QObject* receiver, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn: {
        auto* target = qobject_cast<QWidget*>(receiver);
        auto* form = target ? qobject_cast<TForm*>(target->window()) : nullptr;
        if (!form)
            break;
        if (event->type() == QEvent::KeyRelease) {
            form->HandleKeyRelease(static_cast<QKeyEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            if (form->HandleKeyPress(target, static_cast<QKeyEvent*>(event)))
                return true;
        } else {
            form->HandleFocusIn(target, static_cast<QFocusEvent*>(event)->reason());
        }
        break;
    }
    case QEvent::LocaleChange:
        emit DecimalSeparatorChanged(DecimalSeparator());
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, event);
}

char32_t TApplication::SeparatorOf(const QLocale& locale) {
    const QList<uint> symbol = locale.decimalPoint().toUcs4();
    return symbol.size() == 1 ? static_cast<char32_t>(symbol.front()) : U'.';
}

char32_t TApplication::DecimalSeparator() {
    return SeparatorOf(QLocale());
}

} // namespace forms
