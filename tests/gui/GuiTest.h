#pragma once

#include "forms/Application.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <vector>

class QMessageBox;

namespace guitest {

// Presses and releases a key on the control that has the focus in `window` (or the window itself), the
// way a keyboard would: through the application, so the window's preview sees it first.
void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(QWidget* window, const QString& text);

// Waits until `window` is the active window (activation is asynchronous on every platform).
bool WaitActive(QWidget* window);

QMessageBox* VisibleErrorBox();

// Drives nested modal loops: each step waits until its window is on top (visible, enabled and active),
// then acts on it from a fresh event, so an action may open a further modal window. A watchdog fails the
// script and closes whatever is open instead of letting a test hang: when a step's window never comes
// up, and when, all steps done, some other window than the one active at the start stays on top.
class ModalScript : public QObject {
    Q_OBJECT
public:
    using Find = std::function<QWidget*()>;
    using Act = std::function<void(QWidget*)>;

    explicit ModalScript(int timeoutMs = 5000);

    ModalScript& When(QWidget* window, Act action);
    ModalScript& When(Find window, Act action);
    // Notes the error box's text and caption, then closes it with Enter.
    ModalScript& ExpectErrorBox(QString* text, QString* caption = nullptr);

    bool Done() const { return next_ == steps_.size() && failure_.isEmpty(); }
    QString Failure() const { return failure_; }
    // A readable account for QVERIFY2.
    QByteArray Report() const;

private:
    void Poll();
    void Abort(const QString& why);
    void CloseAllButBase();

    struct Step {
        Find window;
        Act action;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer poll_;
    QElapsedTimer clock_;
    QPointer<QWidget> base_;
    int timeoutMs_;
    QString failure_;
};

} // namespace guitest

// Every GUI test runs on the offscreen platform unless told otherwise, with "." as the decimal symbol.
#define CENTROVKA_GUI_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char** argv) {                                                                        \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                                                   \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        QLocale::setDefault(QLocale::c());                                                                   \
        forms::TApplication application(argc, argv);                                                         \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
