#pragma once

#include "forms/Application.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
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

// Makes `locale` the default and tells the application, as the desktop does when the user changes the
// regional settings.
void UseLocale(const QLocale& locale);

// The text a control shows: a label's, a button's, a field's, or a group's title.
QString ShownText(const QWidget* control);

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
    // Notes the error box's text and caption, runs `whileOpen` (to look at the windows behind the box),
    // then closes it with Enter.
    ModalScript& ExpectErrorBox(QString* text, QString* caption = nullptr,
                                std::function<void()> whileOpen = {});

    bool Done() const { return next_ == steps_.size() && failure_.isEmpty(); }
    // Every step has run and the window the script started from is usable again, or the watchdog has
    // given up: for waiting on a script whose first window opens without blocking the test.
    bool Finished() const { return !poll_.isActive(); }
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

// Runs the program's event loop with `mainForm` as the main window, as the entry does, and returns its
// exit code once the main window has closed. When the script fails, or the loop is still running
// `graceMs` after the script's last step, every loop is ended and -1 is returned instead of hanging.
int RunMainForm(forms::TForm* mainForm, const ModalScript& script, int graceMs = 5000);

// Before the application exists: gives the offscreen platform one screen of `size` instead of its
// default, so figures that depend on the screen can be checked as a user would see them. The returned
// settings file must outlive the application; elsewhere nothing changes and nothing is returned.
std::unique_ptr<QTemporaryFile> UseOffscreenScreenSize(QSize size);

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

// The same on an offscreen screen of the given size.
#define CENTROVKA_GUI_TEST_MAIN_ON_SCREEN(TestClass, width, height)                                          \
    int main(int argc, char** argv) {                                                                        \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                                                   \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        const auto screenSettings = guitest::UseOffscreenScreenSize({width, height});                        \
        QLocale::setDefault(QLocale::c());                                                                   \
        forms::TApplication application(argc, argv);                                                         \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
