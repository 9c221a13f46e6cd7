// The message window over the calculator: its look, every way of closing it, its place on the screen,
// and the refusal of a second showing while it is open.
#include "CalculatorFields.h"
#include "GuiTest.h"
#include "LayoutCheck.h"

#include "app/ApplicationForms.h"
#include "calc/UnitCentr.h"
#include "forms/ErrorBox.h"
#include "forms/Image.h"
#include "forms/Placement.h"
#include "windows/NSOUnit.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <memory>

using namespace guitest;

namespace {

const QString kCaption = QStringLiteral("Предупреждение !!!");

enum class Closing { MouseOnOk, Key, TitleBar, WindowManager };

} // namespace

class MessageWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApplicationForms> forms_;

    // Shows a message over the calculator, lets `act` work on the open window, and returns whether the
    // window was still open after it; a window still open is then closed with Esc.
    bool ShowAndAct(const QString& text, const std::function<void(QWidget*)>& act, QByteArray* report) {
        bool openAfter = false;
        ModalScript script;
        script.When(NSOForm, [&](QWidget* window) {
            act(window);
            openAfter = NSOForm->isVisible();
            if (openAfter)
                PressKey(window, Qt::Key_Escape);
        });
        ShowMessageWindow(text);
        if (!script.Done())
            *report = script.Report();
        return openAfter;
    }

private slots:
    void init() { QVERIFY(OpenCalculator(forms_)); }

    void cleanup() { forms_.reset(); }

    void layout_data() {
        AddLayoutColumn();
        AddLayoutRow(
            {"Label1", "NSOForm", {9, 16, 761, 16}, "Неверно задан коэффициент \"L1\" !!!", 13, true});
        AddLayoutRow({"Image2", "NSOForm", {348, 40, 81, 57}, "", 11, false});
        AddLayoutRow({"Button1", "NSOForm", {352, 112, 75, 25}, "OK", 11, false});
    }
    void layout() {
        QFETCH(DesignedControl, designed);
        QString differences;
        ModalScript script;
        script.When(NSOForm, [&](QWidget* window) {
            differences = LayoutDifferences(NSOForm, designed);
            PressKey(window, Qt::Key_Escape);
        });
        ShowMessageWindow(QStringLiteral("Неверно задан коэффициент \"L1\" !!!"));
        QVERIFY2(script.Done(), script.Report());
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    void windowLooksAsDesigned() {
        QCOMPARE(NSOForm->windowTitle(), kCaption);
        QCOMPARE(NSOForm->OuterSize(), QSize(795, 181));
        QCOMPARE(NSOForm->palette().color(QPalette::Window), QColor(192, 192, 192));
        QVERIFY(!(NSOForm->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(NSOForm->Label1->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QCOMPARE(NSOForm->Label1->palette().color(QPalette::WindowText),
                 QApplication::palette().color(QPalette::WindowText));

        // The error sign is drawn at its own size from the box's corner and cut at the box's edges.
        const QImage sign = NSOForm->Image2->Picture().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(sign.size(), QSize(84, 66));
        const QImage drawn = NSOForm->Image2->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawn.size(), QSize(81, 57));
        QCOMPARE(drawn, sign.copy(0, 0, 81, 57));
    }

    void opensWithTheFocusOnOk() {
        QWidget* focused = nullptr;
        QByteArray report;
        ShowAndAct(
            QStringLiteral("x"), [&](QWidget*) { focused = QApplication::focusWidget(); }, &report);
        QVERIFY2(report.isEmpty(), report);
        QCOMPARE(focused, NSOForm->Button1);
    }

    void closingWays_data() {
        QTest::addColumn<Closing>("way");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("OK by mouse") << Closing::MouseOnOk << 0 << Qt::KeyboardModifiers();
        QTest::newRow("Enter") << Closing::Key << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter") << Closing::Key << int(Qt::Key_Enter) << Qt::KeyboardModifiers();
        QTest::newRow("Esc") << Closing::Key << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
        QTest::newRow("Insert") << Closing::Key << int(Qt::Key_Insert) << Qt::KeyboardModifiers();
        QTest::newRow("F10") << Closing::Key << int(Qt::Key_F10) << Qt::KeyboardModifiers();
        QTest::newRow("Shift+Esc") << Closing::Key << int(Qt::Key_Escape)
                                   << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Insert") << Closing::Key << int(Qt::Key_Insert)
                                     << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("title-bar close") << Closing::TitleBar << 0 << Qt::KeyboardModifiers();
        QTest::newRow("window manager's close") << Closing::WindowManager << 0 << Qt::KeyboardModifiers();
    }
    void closingWays() {
        QFETCH(Closing, way);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        bool calculatorDisabled = false;
        ModalScript script;
        script.When(NSOForm, [&](QWidget* window) {
            calculatorDisabled = !FormCentr->isEnabled();
            switch (way) {
            case Closing::MouseOnOk:
                QTest::mouseClick(NSOForm->Button1, Qt::LeftButton);
                break;
            case Closing::Key:
                PressKey(window, key, modifiers);
                break;
            case Closing::TitleBar:
                window->close();
                break;
            case Closing::WindowManager: // Alt+F4 and the like arrive as a spontaneous close
                window->windowHandle()->close();
                break;
            }
        });
        ShowMessageWindow(QStringLiteral("Неверно задан коэффициент \"R\" !!!"));
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(calculatorDisabled);
        QVERIFY(!NSOForm->isVisible());
        QVERIFY(FormCentr->isEnabled());
        QVERIFY(QTest::qWaitFor([] { return FormCentr->isActiveWindow(); }, 2000));
        // Closing only hides: the line stays for whoever looks next.
        QCOMPARE(NSOForm->Label1->text(), QStringLiteral("Неверно задан коэффициент \"R\" !!!"));
    }

    void otherKeysLeaveItOpen_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("F9") << int(Qt::Key_F9);
        QTest::newRow("A") << int(Qt::Key_A);
        QTest::newRow("Space on OK") << int(Qt::Key_Space);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
        QTest::newRow("F2") << int(Qt::Key_F2);
    }
    void otherKeysLeaveItOpen() {
        QFETCH(int, key);
        QByteArray report;
        const bool open = ShowAndAct(
            QStringLiteral("x"), [key](QWidget* window) { PressKey(window, key); }, &report);
        QVERIFY2(report.isEmpty(), report);
        QVERIFY(open);
        QVERIFY(!NSOForm->isVisible());
    }

    void firstShowingIsCentredThenItStaysWhereMoved() {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 800)); // offscreen's own
        QPoint first, second;
        ModalScript script;
        script.When(NSOForm, [&](QWidget* window) {
            first = window->pos();
            window->move(37, 52);
            PressKey(window, Qt::Key_Escape);
        });
        ShowMessageWindow(QStringLiteral("one"));
        QVERIFY2(script.Done(), script.Report());

        ModalScript again;
        again.When(NSOForm, [&](QWidget* window) {
            second = window->pos();
            PressKey(window, Qt::Key_Escape);
        });
        ShowMessageWindow(QStringLiteral("two"));
        QVERIFY2(again.Done(), again.Report());
        QCOMPARE(first, QPoint(2, 309)); // (800 - 795) / 2 and (800 - 181) / 2, truncated
        QCOMPARE(second, QPoint(37, 52));
    }

    void aRequestWhileOpenChangesTheLineAndIsRefused() {
        QString text, caption, lineDuringBox, lineAfter;
        bool openDuringBox = false;
        int returned = 0;
        ModalScript script;
        script
            .When(NSOForm,
                  [&](QWidget*) {
                      QMetaObject::invokeMethod(
                          NSOForm,
                          [&] {
                              ShowMessageWindow(QStringLiteral("second"));
                              ++returned;
                          },
                          Qt::QueuedConnection);
                  })
            .ExpectErrorBox(&text, &caption,
                            [&] {
                                lineDuringBox = NSOForm->Label1->text();
                                openDuringBox = NSOForm->isVisible();
                            })
            .When(NSOForm, [&](QWidget* window) {
                lineAfter = NSOForm->Label1->text();
                PressKey(window, Qt::Key_Escape);
            });
        ShowMessageWindow(QStringLiteral("first"));
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(text, QStringLiteral("Cannot make a visible window modal."));
        QCOMPARE(caption, QStringLiteral("Messagewindowtest"));
        QCOMPARE(lineDuringBox, QStringLiteral("second"));
        QVERIFY(openDuringBox);
        QCOMPARE(lineAfter, QStringLiteral("second"));
        QCOMPARE(returned, 0); // the refused request was abandoned
        QVERIFY(!NSOForm->isVisible());
        QVERIFY(FormCentr->isEnabled());
    }
};

CENTROVKA_GUI_TEST_MAIN(MessageWindowTest)
#include "MessageWindowTest.moc"
