// The about window: its card, the re-layout on widening, F1 from the other windows, the manual through
// the opener seam, and the two ways the shared windows can be asked for while they are already open.
#include "CalculatorFields.h"
#include "GuiTest.h"
#include "LayoutCheck.h"

#include "app/ApplicationForms.h"
#include "app/Unit0.h"
#include "calc/UnitCentr.h"
#include "forms/DocumentOpener.h"
#include "forms/ErrorBox.h"
#include "forms/Image.h"
#include "forms/Panel.h"
#include "windows/NSOUnit.h"
#include "windows/UnitAbout.h"
#include "windows/UnitCnt2.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace guitest;

namespace {

// The bare file name the opener must receive; the tests compare the whole list asked_ with it, so
// a second request would fail them too.
const QString kManual = QStringLiteral("Ondrix_manual.pdf");
const QString kNotFound = QStringLiteral("Запрашиваемый документ не найден");
// The text of the error box that appears when a shared window is asked for while it is already
// open.
const QString kRefusal = QStringLiteral("Cannot make a visible window modal.");
const QColor kYellow(255, 255, 0);

enum class Opener { Calculator, HintWindow, MessageWindow };
enum class Asking { F1, MouseOnButton, EnterOnButton };

} // namespace

// Fixture for the tests that drive the about window by keys. FormAbout, FormCentr, NSOForm and the
// rest are globals that exist while forms_ holds its object, so nothing may touch them after
// cleanup(). A ModalScript has to be given its steps before the key that opens a window: the tests
// ask script.Done() straight after that key. Steps copy what they see into local variables and the
// test function compares these afterwards, because a failed QVERIFY inside a lambda returns from
// the lambda alone.
class AboutWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Kept so that the process leaves dir_ before QTemporaryDir removes it; some platforms refuse
    // to delete a current directory.
    QString previousDir_;
    std::unique_ptr<ApplicationForms> forms_;
    QStringList asked_; // the documents handed to the opener
    // False makes the opener call its refusal before it returns, so the refusal runs inside the
    // key press or click that asked.
    bool openerSucceeds_ = false;
    std::function<void()> heldRefusal_; // a refusal kept back, to come when the test says
    bool holdRefusal_ = false;

    // The calculator with L1 the only bad field, so F9 gives exactly one message.
    static void OneBadField() {
        // Eleven texts in the order of InputFields(). "bad" is no number and the other ten can be
        // read, so the one message is the one for L1.
        SetInputs({"bad", "300", "50", "0.10", "0.04", "0", "0", "-0.10", "0", "0", "0"});
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        previousDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        // The hint window row of f1OpensItFromTheOtherWindows asks for poz1.jpg by this bare name,
        // so the picture must lie in the current directory, which is why the directory is changed
        // first.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(QStringLiteral("poz1.jpg"), "JPG"));
    }

    void cleanupTestCase() { QDir::setCurrent(previousDir_); }

    void init() {
        forms_ = std::make_unique<ApplicationForms>();
        asked_.clear();
        openerSucceeds_ = false;
        holdRefusal_ = false;
        heldRefusal_ = nullptr;
        // Set again for each test, since the about window is a new object each time. asked_ grows
        // before the outcome is decided, so a refused request is recorded as well. holdRefusal_
        // takes precedence over openerSucceeds_: the refusal is then stored, and the about window
        // hears nothing until a test calls heldRefusal_.
        FormAbout->SetDocumentOpener([this](const QString& file, const std::function<void()>& refused) {
            asked_ << file;
            if (holdRefusal_)
                heldRefusal_ = refused;
            else if (!openerSucceeds_)
                refused();
        });
        // The tests start by sending a key to the calculator, so it has to be the active window
        // before the test body runs.
        FormCentr->Show();
        QVERIFY(WaitActive(FormCentr));
    }

    void cleanup() { forms_.reset(); }

    void layout_data() {
        AddLayoutColumn();
        const QColor blue(0, 0, 255);
        // Docked into the 584 x 444 client area; the re-laid labels take Panel2's width less one and the
        // manual button stands 182 pixels left of its right edge.
        AddLayoutRow({"Panel1", "FormAbout", {0, 384, 584, 60}, "", 0, false, false, blue});
        AddLayoutRow({"Button5", "Panel1", {11, 7, 166, 45}, "F10 - Выход", 19, true});
        AddLayoutRow({"Button1", "Panel1", {402, 7, 166, 45}, "F1 - Справка", 19, true});
        AddLayoutRow({"Panel2", "FormAbout", {0, 0, 584, 384}, "", 0, false, false, blue});
        AddLayoutRow({"Label2", "Panel2", {0, 102, 583, 37}, "\" Ондрикс - 1 \"", 32, true, false, kYellow});
        AddLayoutRow(
            {"Label3", "Panel2", {0, 144, 583, 37}, "версия 1.05 Русская", 24, true, false, kYellow});
        AddLayoutRow({"Image1", "Panel2", {1, 1, 582, 96}, ""});
        // The design rectangles reach past Panel2: 241 + 150 = 391 against a height of 384, and
        // Image3 ends at 442 + 150 = 592 against a width of 584. The table holds the full
        // geometry, not the part that can be seen.
        AddLayoutRow({"Image2", "Panel2", {1, 241, 150, 150}, ""});
        AddLayoutRow({"Image3", "Panel2", {442, 242, 150, 150}, ""});
        // The re-layout sets this label's width and leaves its x at -16, so its right edge lies at
        // -16 + 583 = 567 and not at the panel's edge.
        AddLayoutRow({"Label7", "Panel2", {-16, 240, 583, 50}, "г. Екатеринбург", 24, true, false, kYellow});
    }
    // Measures one designed control while the about window is open, then closes it with F10 so
    // that the F1 press can come back. The text of the differences is carried out of the step and
    // judged at the end, where a failure stops the test.
    void layout() {
        QFETCH(DesignedControl, designed);
        QString differences;
        ModalScript script;
        script.When(FormAbout, [&](QWidget* window) {
            differences = LayoutDifferences(FormAbout, designed);
            PressKey(window, Qt::Key_F10);
        });
        PressKey(FormCentr, Qt::Key_F1);
        QVERIFY2(script.Done(), script.Report());
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    void windowCardAndTheStartScreensPictures() {
        QCOMPARE(FormAbout->windowTitle(), QStringLiteral("О программе"));
        // The outer size includes the frame: 600 x 479 outside against the 584 x 444 client area
        // of the layout table, so the frame counts for 16 across and 35 down.
        QCOMPARE(FormAbout->OuterSize(), QSize(600, 479));
        QCOMPARE(FormAbout->palette().color(QPalette::Window), QColor(128, 128, 0));
        QVERIFY(!(FormAbout->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Two lines laid out with the others that carry no text.
        for (QLabel* empty : {FormAbout->Label4, FormAbout->Label5}) {
            // Checked before the pointer is used, so a label that was not created fails the test
            // instead of crashing it.
            QVERIFY(empty);
            QCOMPARE(empty->parentWidget(), FormAbout->Panel2);
            QVERIFY(empty->text().isEmpty());
        }
        QCOMPARE(FormAbout->Label6->text(), Form0->Label6->text());
        QCOMPARE(FormAbout->Label8->text(), Form0->Label8->text());
        QCOMPARE(FormAbout->Label6->pos(), QPoint(18, 307));
        QCOMPARE(FormAbout->Label8->pos(), QPoint(453, 307));
        QCOMPARE(FormAbout->Label6->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QCOMPARE(FormAbout->Image1->Picture().toImage(), Form0->Image1->Picture().toImage());
        QCOMPARE(FormAbout->Image2->Picture().toImage(), Form0->Image2->Picture().toImage());
        QCOMPARE(FormAbout->Image3->Picture().toImage(), Form0->Image3->Picture().toImage());
        // Two missing pictures would compare equal in the lines above; this rules that out for
        // Image1.
        QVERIFY(!FormAbout->Image1->Picture().isNull());
        // Drawn in the table's order, a later row over an earlier one: the city over the emblems.
        QStringList order;
        // Qt paints sibling widgets in the order of children(), later ones on top, so this list is
        // the stacking order. Label7 has to come last because its rectangle overlaps those of
        // Image2 and Image3. Label4 and Label5 are left out, as they have no text to draw.
        for (const QObject* child : FormAbout->Panel2->children())
            if (child->isWidgetType() && child->objectName() != QLatin1String("Label4") &&
                child->objectName() != QLatin1String("Label5"))
                order << child->objectName();
        QCOMPARE(order, (QStringList{"Label2", "Label3", "Image1", "Image2", "Image3", "Label6", "Label8",
                                     "Label7"}));
    }

    void wideningRelaysTheLabelsAndTheManualButton_data() {
        QTest::addColumn<int>("outerWidth");
        QTest::newRow("800") << 800;
        QTest::newRow("700") << 700;
        // One pixel over the design width, the smallest widening: w is 585, so the labels become
        // 584 wide and the manual button moves from 402 to 403.
        QTest::newRow("601") << 601;
    }
    void wideningRelaysTheLabelsAndTheManualButton() {
        QFETCH(int, outerWidth);
        // The client width: the outer width less the 16 pixels of the frame. For 800 this is 784,
        // which gives labels of 783 and the manual button at 784 - 182 = 602.
        const int w = outerWidth - 16;
        QList<QRect> labels;
        QRect manual, exit, web, mail;
        ModalScript script;
        // The geometry is read right after the width changes and before F10, so the new places
        // must be there without another event having to arrive.
        script.When(FormAbout, [&](QWidget* window) {
            FormAbout->SetOuterWidth(outerWidth);
            for (QLabel* label : {FormAbout->Label2, FormAbout->Label3, FormAbout->Label4, FormAbout->Label5,
                                  FormAbout->Label7})
                labels << label->geometry();
            manual = FormAbout->Button1->geometry();
            exit = FormAbout->Button5->geometry();
            web = FormAbout->Label6->geometry();
            mail = FormAbout->Label8->geometry();
            PressKey(window, Qt::Key_F10);
        });
        PressKey(FormCentr, Qt::Key_F1);
        QVERIFY2(script.Done(), script.Report());
        // Label4 and Label5 are compared with their own current y and height, so for these two the
        // row tests the width, and for Label4 also x = 0. Label7 must keep its x of -16 while its
        // width follows the window.
        QCOMPARE(labels, (QList<QRect>{{0, 102, w - 1, 37},
                                       {0, 144, w - 1, 37},
                                       {0, FormAbout->Label4->y(), w - 1, FormAbout->Label4->height()},
                                       {FormAbout->Label5->x(), FormAbout->Label5->y(), w - 1,
                                        FormAbout->Label5->height()},
                                       {-16, 240, w - 1, 50}}));
        // The manual button keeps its distance from the right edge, while the exit button and the
        // two address labels stay at their design places whatever the width.
        QCOMPARE(manual, QRect(w - 182, 7, 166, 45));
        QCOMPARE(exit, QRect(11, 7, 166, 45));
        QCOMPARE(web.topLeft(), QPoint(18, 307));
        QCOMPARE(mail.topLeft(), QPoint(453, 307));
        // The label is still as large as its text asks for, so the widening has not stretched it
        // like the five labels above.
        QCOMPARE(web.size(), FormAbout->Label6->sizeHint());
    }

    // The same window object is shown three times, and it must remember which button had the focus
    // when it closed. Button5 has it at first; Tab moves it to Button1 before F10, so the second
    // showing starts on Button1; Tab then goes back to Button5 before close(), and the third
    // starts there. The two ways of closing are both covered.
    void theFocusReturnsToTheButtonThatHadIt() {
        QList<QWidget*> seen;
        ModalScript script;
        script
            .When(FormAbout,
                  [&](QWidget* window) {
                      seen << QApplication::focusWidget();
                      PressKey(window, Qt::Key_Tab);
                      PressKey(window, Qt::Key_F10);
                  })
            .When(FormCentr, [](QWidget* window) { PressKey(window, Qt::Key_F1); })
            .When(FormAbout,
                  [&](QWidget* window) {
                      seen << QApplication::focusWidget();
                      PressKey(window, Qt::Key_Tab);
                      window->close();
                  })
            .When(FormCentr, [](QWidget* window) { PressKey(window, Qt::Key_F1); })
            .When(FormAbout, [&](QWidget* window) {
                seen << QApplication::focusWidget();
                PressKey(window, Qt::Key_F10);
            });
        PressKey(FormCentr, Qt::Key_F1);
        // The second and third showings are started by steps of the script and not by the key
        // press above, so the test waits until the script has ended and the window is hidden.
        QVERIFY(QTest::qWaitFor([&] { return script.Finished() && !FormAbout->isVisible(); }, 20000));
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(seen, (QList<QWidget*>{FormAbout->Button5, FormAbout->Button1, FormAbout->Button5}));
    }

    void f1OpensItFromTheOtherWindows_data() {
        QTest::addColumn<Opener>("opener");
        QTest::newRow("calculator") << Opener::Calculator;
        QTest::newRow("hint window") << Opener::HintWindow;
        QTest::newRow("message window") << Opener::MessageWindow;
    }
    // Opens the about window from one of three windows and checks that the opener stays visible
    // but disabled behind it. The calculator receives F1 from the test itself. The hint and
    // message windows need two steps of their own around the about window's step: one to press F1
    // and one to close them with F10.
    void f1OpensItFromTheOtherWindows() {
        QFETCH(Opener, opener);
        // The three globals have different class types, and a conditional expression needs one
        // common type, hence the casts.
        QWidget* const window = opener == Opener::Calculator   ? static_cast<QWidget*>(FormCentr)
                                : opener == Opener::HintWindow ? static_cast<QWidget*>(FormCent2)
                                                               : static_cast<QWidget*>(NSOForm);
        bool openerBehindAndDisabled = false;
        ModalScript script;
        if (opener != Opener::Calculator)
            script.When(window, [](QWidget* w) { PressKey(w, Qt::Key_F1); });
        script.When(FormAbout, [&](QWidget* about) {
            openerBehindAndDisabled = window->isVisible() && !window->isEnabled();
            PressKey(about, Qt::Key_F10);
        });
        if (opener != Opener::Calculator)
            script.When(window, [](QWidget* w) { PressKey(w, Qt::Key_F10); });
        // Comes after all the steps are queued, since the hint and message windows are served by
        // the script from the moment they open.
        switch (opener) {
        case Opener::Calculator:
            PressKey(FormCentr, Qt::Key_F1);
            break;
        case Opener::HintWindow:
            ShowHintPicture(QStringLiteral("poz1.jpg"), 694, 462);
            break;
        case Opener::MessageWindow:
            ShowMessageWindow(QStringLiteral("Неверно задан коэффициент \"L1\" !!!"));
            break;
        }
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(openerBehindAndDisabled);
        QVERIFY(!FormAbout->isVisible());
        // The calculator is the main window and remains open; the hint and message windows must
        // have closed on their F10.
        QVERIFY(!window->isVisible() || window == FormCentr);
        // F1 in these windows leads to the about window; the manual is asked for by F1 inside the
        // about window.
        QVERIFY(asked_.isEmpty());
    }

    void theManualThroughTheOpener_data() {
        QTest::addColumn<Asking>("asking");
        QTest::addColumn<bool>("found");
        QTest::newRow("F1, found") << Asking::F1 << true;
        QTest::newRow("button by mouse, found") << Asking::MouseOnButton << true;
        QTest::newRow("Enter on the button, found") << Asking::EnterOnButton << true;
        QTest::newRow("F1, not found") << Asking::F1 << false;
        QTest::newRow("button by mouse, not found") << Asking::MouseOnButton << false;
        QTest::newRow("Enter on the button, not found") << Asking::EnterOnButton << false;
    }
    // Asks for the manual in one of three ways, with the opener succeeding or refusing. A refusal
    // arrives inside the key press or click, so the message window opens and is answered by the
    // NSOForm step before the first FormAbout step goes on. The about window has to outlive both
    // outcomes, and the last step closes it.
    void theManualThroughTheOpener() {
        QFETCH(Asking, asking);
        QFETCH(bool, found);
        openerSucceeds_ = found;
        // These start with the values that fail the checks, so a step that did not run cannot pass
        // unnoticed.
        bool openAfter = false, messageAfter = true, aboutUnderMessage = false;
        QString line;
        ModalScript script;
        script.When(FormAbout, [&](QWidget* about) {
            switch (asking) {
            case Asking::F1:
                PressKey(about, Qt::Key_F1);
                break;
            case Asking::MouseOnButton:
                QTest::mouseClick(FormAbout->Button1, Qt::LeftButton);
                break;
            case Asking::EnterOnButton:
                // A fresh about window has the focus on Button5, so without this line Enter would
                // not reach the manual button.
                FormAbout->Button1->setFocus(Qt::OtherFocusReason);
                PressKey(about, Qt::Key_Return);
                break;
            }
            openAfter = about->isVisible();
            // Read after the request has returned: in the refused case the message has been shown
            // and closed with Esc by now.
            messageAfter = NSOForm->isVisible();
        });
        if (!found)
            script.When(NSOForm, [&](QWidget* message) {
                line = NSOForm->Label1->text();
                // The message window is modal over the about window, which therefore stays visible
                // but disabled.
                aboutUnderMessage = FormAbout->isVisible() && !FormAbout->isEnabled();
                PressKey(message, Qt::Key_Escape);
            });
        script.When(FormAbout, [](QWidget* about) { PressKey(about, Qt::Key_F10); });
        PressKey(FormCentr, Qt::Key_F1);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(asked_, QStringList{kManual});
        QVERIFY(openAfter);
        QVERIFY(!messageAfter);
        if (!found) {
            QCOMPARE(line, kNotFound);
            QVERIFY(aboutUnderMessage);
        }
    }

    // The desktop's refusal comes later than the request, when the user may have moved on: it is shown over
    // the showing of the about window that asked, and nowhere else.
    void aLateRefusalGoesOnlyWhereItBelongs_data() {
        // The word in this column picks the moment at which the test releases the held refusal;
        // the second column says whether the not found message may appear then.
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the about window is still open") << "open" << true;
        QTest::newRow("it has closed") << "closed" << false;
        QTest::newRow("it has closed, a bad field's message is up") << "message" << false;
        QTest::newRow("it has closed and opened again") << "reopened" << false;
    }
    // Works in two phases. The first script opens the about window and asks for the manual with
    // the refusal held back; in the "open" case it also delivers the refusal and expects the
    // message. In the other cases the window closes first, and the second script sets up the state
    // in which the refusal then arrives.
    void aLateRefusalGoesOnlyWhereItBelongs() {
        QFETCH(QString, when);
        QFETCH(bool, shown);
        OneBadField();
        const QString badField = QStringLiteral("Неверно задан коэффициент \"L1\" !!!");
        holdRefusal_ = true;
        QString line, underneath;
        bool refusalOverAbout = false, noBox = true, calculatorOnTop = false;
        // Delivers the stored refusal and notes whether an error box is up afterwards. The result
        // is accumulated in noBox, so one bad moment is enough to fail the test.
        const auto refuse = [&] {
            QVERIFY(heldRefusal_);
            heldRefusal_();
            noBox = noBox && !VisibleErrorBox();
        };
        ModalScript script;
        script.When(FormAbout, [](QWidget* about) { PressKey(about, Qt::Key_F1); });
        if (when == QLatin1String("open")) {
            // A second step for the same window: the first asked and returned, so this refusal
            // comes from outside the request, unlike the one the opener gives at once.
            script.When(FormAbout, [&](QWidget*) { refuse(); })
                .When(NSOForm,
                      [&](QWidget* message) {
                          line = NSOForm->Label1->text();
                          refusalOverAbout = FormAbout->isVisible() && !FormAbout->isEnabled();
                          PressKey(message, Qt::Key_Escape);
                      })
                .When(FormAbout, [](QWidget* about) { PressKey(about, Qt::Key_F10); });
        } else {
            script.When(FormAbout, [](QWidget* about) { PressKey(about, Qt::Key_F10); });
        }
        PressKey(FormCentr, Qt::Key_F1);
        QVERIFY2(script.Done(), script.Report());
        // The keys of the second phase go to the calculator, which must be active again after the
        // about window has closed.
        QVERIFY(QTest::qWaitFor([] { return FormCentr->isActiveWindow(); }, 2000));

        ModalScript after(when == QLatin1String("closed") ? 500 : 5000);
        if (when == QLatin1String("closed")) {
            // A window that came up would fail this script: it has no step.
            refuse();
            calculatorOnTop = FormCentr->isEnabled() && !NSOForm->isVisible();
            QVERIFY(calculatorOnTop);
        } else if (when == QLatin1String("message")) {
            // The window that would carry the refusal is already open with the message for L1. Its
            // label is read after the refusal, so an overwritten text would show up in underneath.
            after.When(NSOForm, [&](QWidget* message) {
                refuse();
                underneath = NSOForm->Label1->text();
                PressKey(message, Qt::Key_Escape);
            });
            PressKey(FormCentr, Qt::Key_F9);
        } else if (when == QLatin1String("reopened")) {
            // The about window is visible at this moment, so checking its visibility would not be
            // enough to drop the refusal: it belongs to the previous showing, not to this one.
            after.When(FormAbout, [&](QWidget* about) {
                refuse();
                PressKey(about, Qt::Key_F10);
            });
            PressKey(FormCentr, Qt::Key_F1);
        }
        QVERIFY(QTest::qWaitFor([&] { return after.Finished(); }, 6000));
        QVERIFY2(after.Done(), after.Report());
        // One entry even in the "reopened" case: showing the about window again does not ask for
        // the manual.
        QCOMPARE(asked_, QStringList{kManual});
        QVERIFY(noBox);
        // line is filled in the step of the "open" case alone, so it is still a null string in the
        // cases where nothing may be shown.
        QCOMPARE(line, shown ? kNotFound : QString());
        QCOMPARE(refusalOverAbout, shown);
        if (when == QLatin1String("message"))
            QCOMPARE(underneath, badField);
        QVERIFY(!NSOForm->isVisible());
        QVERIFY(!FormAbout->isVisible());
        QVERIFY(FormCentr->isEnabled());
    }

    // Stacks three windows: F9 brings the message for L1, F1 in it the about window, and F1 there
    // a request that is refused at once. The refusal wants the message window, which is already
    // open underneath. Its label takes the new text before the second showing is refused, so the
    // error box appears while the about window is still on top, and the old message is gone for
    // good.
    void aMessageUnderTheAboutWindowTakesTheNotFoundTextAndTheSecondShowingIsRefused() {
        OneBadField();
        const QString badField = QStringLiteral("Неверно задан коэффициент \"L1\" !!!");
        QString text, caption, lineUnderAbout, lineDuringBox, lineAfterAbout;
        QStringList lines;
        bool bothOpenDuringBox = false, bothOpenAfterBox = false;
        ModalScript script;
        script
            .When(NSOForm,
                  [&](QWidget* message) {
                      lines << NSOForm->Label1->text();
                      PressKey(message, Qt::Key_F1);
                  })
            .When(FormAbout, [](QWidget* about) { PressKey(about, Qt::Key_F1); })
            .ExpectErrorBox(&text, &caption,
                            [&] {
                                lines << NSOForm->Label1->text();
                                bothOpenDuringBox = NSOForm->isVisible() && FormAbout->isVisible();
                            })
            .When(FormAbout,
                  [&](QWidget* about) {
                      lines << NSOForm->Label1->text();
                      // Answering the error box closes neither window: the message is still there,
                      // disabled under the about window.
                      bothOpenAfterBox = NSOForm->isVisible() && !NSOForm->isEnabled();
                      PressKey(about, Qt::Key_F10);
                  })
            .When(NSOForm, [&](QWidget* message) {
                lines << NSOForm->Label1->text();
                PressKey(message, Qt::Key_Escape);
            });
        PressKey(FormCentr, Qt::Key_F9);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(asked_, QStringList{kManual});
        // Read in four places: in the message before F1, during the error box, in the about window
        // after it, and in the message once it is on top again. The text changes once and does not
        // go back.
        QCOMPARE(lines, (QStringList{badField, kNotFound, kNotFound, kNotFound}));
        QCOMPARE(text, kRefusal);
        // The caption is this test's name with a single capital, AboutWindowTest giving
        // Aboutwindowtest; CalculatorTest sees Calculatortest in the same way. It does not name
        // the window that caused the box.
        QCOMPARE(caption, QStringLiteral("Aboutwindowtest"));
        QVERIFY(bothOpenDuringBox);
        QVERIFY(bothOpenAfterBox);
        QVERIFY(!NSOForm->isVisible());
        QVERIFY(!FormAbout->isVisible());
        QVERIFY(FormCentr->isEnabled());
    }

    // The opposite stacking: the about window is at the bottom and the not found message on top of
    // it. F1 in the message asks for the about window, which is already open, so that showing ends
    // in the error box. The message must keep its place on top and still close with Esc, after
    // which the about window works as before.
    void f1InAMessageOpenedFromTheAboutWindowIsRefused() {
        QString text, caption, line;
        bool bothOpenDuringBox = false, messageOnTopAfterBox = false;
        ModalScript script;
        script.When(FormAbout, [](QWidget* about) { PressKey(about, Qt::Key_F1); })
            .When(NSOForm,
                  [&](QWidget* message) {
                      line = NSOForm->Label1->text();
                      PressKey(message, Qt::Key_F1);
                  })
            .ExpectErrorBox(&text, &caption,
                            [&] { bothOpenDuringBox = NSOForm->isVisible() && FormAbout->isVisible(); })
            .When(NSOForm,
                  [&](QWidget* message) {
                      messageOnTopAfterBox = FormAbout->isVisible() && !FormAbout->isEnabled();
                      PressKey(message, Qt::Key_Escape);
                  })
            .When(FormAbout, [](QWidget* about) { PressKey(about, Qt::Key_F10); });
        PressKey(FormCentr, Qt::Key_F1);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(line, kNotFound);
        QCOMPARE(text, kRefusal);
        QCOMPARE(caption, QStringLiteral("Aboutwindowtest"));
        QVERIFY(bothOpenDuringBox);
        QVERIFY(messageOnTopAfterBox);
        // The F1 pressed in the message asked for the about window, so the opener was called once,
        // by the first F1.
        QCOMPARE(asked_, QStringList{kManual});
        QVERIFY(FormCentr->isEnabled());
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
CENTROVKA_GUI_TEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
