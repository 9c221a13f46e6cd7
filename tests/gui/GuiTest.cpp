#include "GuiTest.h"

#include <QApplication>
#include <QMessageBox>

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

ModalScript::ModalScript(int timeoutMs)
    : timeoutMs_(timeoutMs) {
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

ModalScript& ModalScript::ExpectErrorBox(QString* text, QString* caption) {
    return When([] { return static_cast<QWidget*>(VisibleErrorBox()); },
                [text, caption](QWidget* window) {
                    auto* box = static_cast<QMessageBox*>(window);
                    if (text)
                        *text = box->text();
                    if (caption)
                        *caption = box->windowTitle();
                    QTest::keyClick(box, Qt::Key_Enter);
                });
}

QByteArray ModalScript::Report() const {
    if (!failure_.isEmpty())
        return failure_.toUtf8();
    return QStringLiteral("%1 of %2 steps ran").arg(next_).arg(steps_.size()).toUtf8();
}

void ModalScript::Poll() {
    if (next_ == steps_.size() || !failure_.isEmpty()) {
        poll_.stop();
        return;
    }
    if (clock_.elapsed() > timeoutMs_) {
        Abort(QStringLiteral("step %1 of %2: its window never came up on top")
                  .arg(next_ + 1)
                  .arg(steps_.size()));
        return;
    }
    QWidget* window = steps_[next_].window();
    if (!window || !window->isVisible() || !window->isEnabled() || !window->isActiveWindow())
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
    // Unwind every nested loop so the failing test returns.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            box->reject();
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->hide();
}

} // namespace guitest
