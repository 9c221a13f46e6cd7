#include "GuiTest.h"

#include "forms/Form.h"
#include "forms/ModalStack.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryFile>

namespace guitest {

void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void TypeText(QWidget* window, const QString& text) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClicks(target, text);
}

bool WaitActive(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, 2000);
}

QMessageBox* VisibleErrorBox() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    return nullptr;
}

QString ShownText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return field->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return QString();
}

int RunMainForm(forms::TForm* mainForm, const ModalScript& script, int graceMs) {
    QElapsedTimer sinceLastStep;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (!script.Failure().isEmpty()) {
            QCoreApplication::exit(-1); // ends the nested loops too
            return;
        }
        if (!script.Done())
            return;
        if (!sinceLastStep.isValid())
            sinceLastStep.start();
        else if (sinceLastStep.elapsed() > graceMs)
            QCoreApplication::exit(-1);
    });
    guard.start(10);
    return static_cast<forms::TApplication*>(QCoreApplication::instance())->Run(mainForm);
}

std::unique_ptr<QTemporaryFile> UseOffscreenScreenSize(QSize size) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return nullptr;
    // In the working folder: Qt splits the platform's arguments at colons, so the file is named relative
    // to it, without the drive letter a Windows path starts with (the temporary folder may be on another).
    auto settings = std::make_unique<QTemporaryFile>(QStringLiteral("offscreen-screen-XXXXXX.json"));
    if (!settings->open())
        return nullptr;
    settings->write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, )"
                                   R"("height": %2, "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})")
                        .arg(size.width())
                        .arg(size.height())
                        .toUtf8());
    settings->flush();
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" + QDir::current().relativeFilePath(settings->fileName()).toLocal8Bit());
    return settings;
}

void UseLocale(const QLocale& locale) {
    QLocale::setDefault(locale);
    QEvent change(QEvent::LocaleChange); // sendEvent leaves the event to its sender
    QCoreApplication::sendEvent(qApp, &change);
}

ModalScript::ModalScript(int timeoutMs)
    : base_(QApplication::activeWindow())
    , timeoutMs_(timeoutMs) {
    connect(&poll_, &QTimer::timeout, this, &ModalScript::Poll);
    poll_.start(5);
    clock_.start();
}

ModalScript& ModalScript::When(QWidget* window, Act action) {
    const QPointer<QWidget> guarded = window;
    return When([guarded]() -> QWidget* { return guarded; }, std::move(action));
}

ModalScript& ModalScript::When(Find window, Act action) {
    steps_.push_back({std::move(window), std::move(action)});
    return *this;
}

ModalScript& ModalScript::ExpectErrorBox(QString* text, QString* caption, std::function<void()> whileOpen) {
    return When([] { return static_cast<QWidget*>(VisibleErrorBox()); },
                [text, caption, whileOpen](QWidget* window) {
                    auto* box = static_cast<QMessageBox*>(window);
                    if (text)
                        *text = box->text();
                    if (caption)
                        *caption = box->windowTitle();
                    if (whileOpen)
                        whileOpen();
                    QTest::keyClick(box, Qt::Key_Enter);
                });
}

QByteArray ModalScript::Report() const {
    if (!failure_.isEmpty())
        return failure_.toUtf8();
    return QStringLiteral("%1 of %2 steps ran").arg(next_).arg(steps_.size()).toUtf8();
}

void ModalScript::Poll() {
    if (!failure_.isEmpty()) {
        poll_.stop();
        return;
    }
    if (next_ == steps_.size()) {
        // The script is over once the window it started from is usable again (or gone); a window that
        // stays on top of it would keep the test's blocking call waiting for ever.
        if (!base_ || !base_->isVisible() || base_->isEnabled()) {
            poll_.stop();
        } else if (clock_.elapsed() > timeoutMs_) {
            failure_ = QStringLiteral("all %1 steps ran, but a window stayed open over %2")
                           .arg(steps_.size())
                           .arg(base_->objectName());
            poll_.stop();
            CloseAllButBase();
        }
        return;
    }
    if (clock_.elapsed() > timeoutMs_) {
        Abort(QStringLiteral("step %1 of %2: its window never came up on top")
                  .arg(next_ + 1)
                  .arg(steps_.size()));
        return;
    }
    QWidget* window = steps_[next_].window();
    // A window on its way out (handing the keyboard on) is no step's window any more.
    if (!window || !forms::ModalStack::TakesKeys(window) || !window->isActiveWindow())
        return;
    Act action = steps_[next_].action;
    ++next_;
    clock_.restart();
    const QPointer<QWidget> guarded = window;
    QTimer::singleShot(0, this, [guarded, action] {
        if (guarded)
            action(guarded);
    });
}

void ModalScript::Abort(const QString& why) {
    failure_ = why;
    poll_.stop();
    base_ = nullptr;
    CloseAllButBase();
}

void ModalScript::CloseAllButBase() {
    // Unwind every nested loop so the failing test returns.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            box->reject();
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != base_)
            window->hide();
}

} // namespace guitest
