// The form layer on its own: placement arithmetic, modal showing and its nesting, the refusal of a
// second modal showing, the error box, keyboard preview and the consumption of key releases.
#include "GuiTest.h"

#include "forms/DecimalSymbol.h"
#include "forms/DesktopSession.h"
#include "forms/ErrorBox.h"
#include "forms/Form.h"
#include "forms/ModalStack.h"
#include "forms/Placement.h"
#include "forms/TypeAhead.h"
#include "forms/WindowSystem.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QWindow>

#include <memory>
#include <set>
#include <utility>

using namespace guitest;

namespace {

class ProbeForm : public forms::TForm {
public:
    explicit ProbeForm(const char* name)
        : TForm(name, QString::fromLatin1(name), {300, 200}, TitleButtons::All) {
        field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("field"));
        field->setGeometry(10, 10, 100, 24);
        first = new QPushButton(QStringLiteral("first"), this);
        first->setGeometry(10, 50, 80, 24);
        second = new QPushButton(QStringLiteral("second"), this);
        second->setGeometry(100, 50, 80, 24);
        SetTabOrder({first, field, second});
        OnClick(first, [this] {
            ++firstClicks;
            if (failOnFirst)
                throw std::runtime_error("first failed");
        });
        OnClick(second, [this] { ++secondClicks; });
    }

    QLineEdit* field;
    QPushButton* first;
    QPushButton* second;
    std::vector<int> keysDown;
    int closes = 0;
    std::vector<QWidget*> entered;

protected:
    void FormKeyDown(int key) override { keysDown.push_back(key); }
    void FormClose() override { ++closes; }
    void ControlEnter(QWidget* control) override { entered.push_back(control); }

public:
    bool failOnFirst = false;
    int firstClicks = 0;
    int secondClicks = 0;
};

// Counts the key releases that reach a control.
class ReleaseCounter : public QObject {
public:
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease)
            ++releases;
        return false;
    }
};

// The type-ahead queue's view of the windows, set by the test: which take keys, which is on top,
// whether one is going away; and every key the queue delivers, to which window.
struct FakeWindows {
    // `top`, if any, is the one window that takes keys.
    explicit FakeWindows(QWidget* top = nullptr)
        : top(top) {
        if (top)
            taking = {top};
    }

    std::set<const QWidget*> taking;
    QWidget* top = nullptr;
    bool changing = false;
    std::vector<std::pair<QWidget*, int>> delivered;
    std::function<void(QWidget*, int)> onDeliver;

    forms::TypeAhead::Windows Model() {
        return {[this](const QWidget* window) { return taking.count(window) > 0; }, [this] { return top; },
                [this] { return changing; },
                [this](QWidget* target, QKeyEvent* event) {
                    delivered.emplace_back(target, event->key());
                    if (onDeliver)
                        onDeliver(target, event->key());
                }};
    }
};

// A window system that hands the keyboard over through a window manager, as X11's does, with a window
// manager the test controls: it grants an activation at once or never, and every request and modal mark
// is kept. In place while it lives.
class FakeWindowSystem final : public forms::WindowSystem {
public:
    explicit FakeWindowSystem(bool grants)
        : grants_(grants) {}

    void Activate(QWidget* window, Asker) override {
        activated.push_back(window);
        if (grants_)
            window->activateWindow();
    }
    void SetModal(QWidget* window, bool modal) override { marks.emplace_back(window, modal); }
    bool HasKeyboard(const QWidget* window) const override {
        return window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
    }
    bool NoWindowActive() const override { return false; }
    bool HandsKeyboardOver() const override { return true; }

    std::vector<QPointer<QWidget>> activated;
    std::vector<std::pair<QWidget*, bool>> marks;

private:
    bool grants_;
};

class FakeDesktop {
public:
    explicit FakeDesktop(bool grants) {
        auto fake = std::make_unique<FakeWindowSystem>(grants);
        system = fake.get();
        previous_ = forms::ModalStack::Of().UseWindowSystem(std::move(fake));
    }
    ~FakeDesktop() { forms::ModalStack::Of().UseWindowSystem(std::move(previous_)); }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    FakeWindowSystem* system;

private:
    std::unique_ptr<forms::WindowSystem> previous_;
};

QKeyEvent Press(int key) {
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier);
}

using Deliveries = std::vector<std::pair<QWidget*, int>>;

} // namespace

class FormsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
    }

    void roundHalfEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("2.5 to even") << 2.5 << 2;
        QTest::newRow("3.5 to even") << 3.5 << 4;
        QTest::newRow("-38.5 to even") << -38.5 << -38;
        QTest::newRow("-63.5 to even") << -63.5 << -64;
        QTest::newRow("below half") << 45.49 << 45;
        QTest::newRow("above half") << -0.51 << -1;
        QTest::newRow("whole") << 7.0 << 7;
    }
    void roundHalfEven() {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(forms::RoundHalfEven(value), rounded);
    }

    void placement_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("centred");
        QTest::newRow("1024x768, large hint")
            << QSize(1024, 768) << QSize(926, 677) << QPoint(49, 45) << QPoint(49, 46);
        QTest::newRow("1024x768, small hint")
            << QSize(1024, 768) << QSize(694, 462) << QPoint(165, 153) << QPoint(165, 153);
        QTest::newRow("800x600, larger than screen")
            << QSize(800, 600) << QSize(926, 677) << QPoint(0, 0) << QPoint(-63, -38);
        QTest::newRow("1024x768, main window")
            << QSize(1024, 768) << QSize(600, 479) << QPoint(212, 144) << QPoint(212, 144);
        QTest::newRow("odd remainder truncates")
            << QSize(801, 601) << QSize(600, 479) << QPoint(100, 61) << QPoint(100, 61);
    }
    void placement() {
        QFETCH(QSize, screen);
        QFETCH(QSize, outer);
        QFETCH(QPoint, first);
        QFETCH(QPoint, centred);
        QCOMPARE(forms::FirstShowPosition(screen, outer), first);
        QCOMPARE(forms::RoundedCentrePosition(screen, outer), centred);
    }

    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Floating point overflow"
                                << "Floating point overflow.";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("ends in dot") << "done."
                                     << "done.";
        QTest::newRow("ends in exclamation") << "stop!"
                                             << "stop!";
        QTest::newRow("ends in slash") << "path/"
                                       << "path/.";
        QTest::newRow("ends in digit") << "error 5"
                                       << "error 5.";
        QTest::newRow("ends in Cyrillic") << "ошибка"
                                          << "ошибка.";
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(forms::ErrorBoxText(message), shown);
    }

    void applicationTitle_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/centrovka"
                               << "centrovka";
        QTest::newRow("upper case with extension") << "/opt/CENTROVKA.EXE"
                                                   << "Centrovka";
        QTest::newRow("cut at first dot") << "Centr.Ex.exe"
                                          << "Centr";
        QTest::newRow("single letter") << "X.exe"
                                       << "X";
    }
    void applicationTitle() {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QCOMPARE(forms::ApplicationTitle(file), title);
    }

    void separatorFromLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<uint>("separator");
        QTest::newRow("C") << QLocale::c() << uint(U'.');
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << uint(U',');
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << uint(U'.');
        QTest::newRow("Arabic, Egypt") << QLocale(QLocale::Arabic, QLocale::Egypt) << uint(0x066B);
    }
    void separatorFromLocale() {
        QFETCH(QLocale, locale);
        QFETCH(uint, separator);
        QCOMPARE(uint(forms::SeparatorOf(locale)), separator);
    }

    // Qt hands a change of the regional settings on to every widget; the program hears of it once.
    void separatorChangeIsAnnouncedOnce() {
        ProbeForm form("form");
        form.Show();
        QVERIFY(WaitActive(&form));
        QSignalSpy changes(qobject_cast<forms::TApplication*>(qApp),
                           &forms::TApplication::DecimalSeparatorChanged);
        UseLocale(QLocale(QLocale::Russian, QLocale::Russia));
        UseLocale(QLocale::c());
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.at(0).at(0).value<char32_t>(), U',');
        QCOMPARE(changes.at(1).at(0).value<char32_t>(), U'.');
    }

    void firstShowingIsCentredThenStaysWhereLeft() {
        ProbeForm form("probe");
        ModalScript script;
        script.When(&form, [](QWidget* window) {
            window->move(5, 7);
            window->close();
        });
        form.ShowModal();
        QVERIFY2(script.Done(), script.Report());

        ModalScript again;
        QPoint seen;
        again.When(&form, [&seen](QWidget* window) {
            seen = window->pos();
            window->close();
        });
        form.ShowModal();
        QVERIFY2(again.Done(), again.Report());
        QCOMPARE(seen, QPoint(5, 7));
    }

    // Once the window manager has let a hidden window go, Qt reads the client as standing where the frame
    // stood. The next native window still comes up with its frame where the frame was left.
    void aReleasedWindowComesBackWhereItsFrameStood() {
        ProbeForm form("probe");
        form.Show();
        QVERIFY(WaitActive(&form));
        form.move(40, 60);
        QTRY_COMPARE(form.pos(), QPoint(40, 60));
        QVERIFY(form.geometry().topLeft() != form.pos()); // a frame to tell the two apart
        form.hide();
        form.windowHandle()->setGeometry(QRect(QPoint(40, 60), form.size()));
        QTRY_COMPARE(form.geometry().topLeft(), QPoint(40, 60));
        form.ReleaseNativeWindow();
        form.Show();
        QVERIFY(WaitActive(&form));
        QCOMPARE(form.pos(), QPoint(40, 60));
    }

    void firstShowingPosition() {
        ProbeForm form("probe");
        QPoint seen;
        ModalScript script;
        script.When(&form, [&seen](QWidget* window) {
            seen = window->pos();
            window->close();
        });
        form.ShowModal();
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 800)); // offscreen's own
        QCOMPARE(form.OuterSize(), QSize(300, 200));
        QCOMPARE(seen, QPoint(250, 300));
    }

    void modalShowingNestsAndReenablesExactlyWhatItDisabled() {
        ProbeForm base("base"), middle("middle"), top("top"), bystander("bystander"), hidden("hidden");
        base.Show();
        bystander.Show();
        bystander.setEnabled(false); // disabled by someone else: must stay so
        QVERIFY(WaitActive(&base));

        bool baseDisabledUnderMiddle = false, middleDisabledUnderTop = false, topEnabled = false;
        bool middleEnabledAgain = false, baseStillDisabled = false;
        ModalScript script;
        script
            .When(&middle,
                  [&](QWidget*) {
                      baseDisabledUnderMiddle = !base.isEnabled();
                      top.ShowModal();
                      middleEnabledAgain = middle.isEnabled();
                      baseStillDisabled = !base.isEnabled();
                      middle.close();
                  })
            .When(&top, [&](QWidget*) {
                middleDisabledUnderTop = !middle.isEnabled();
                topEnabled = top.isEnabled();
                top.close();
            });
        middle.ShowModal();
        QVERIFY2(script.Done(), script.Report());

        QVERIFY(baseDisabledUnderMiddle);
        QVERIFY(middleDisabledUnderTop);
        QVERIFY(topEnabled);
        QVERIFY(middleEnabledAgain);
        QVERIFY(baseStillDisabled);
        QVERIFY(base.isEnabled());
        QVERIFY(!bystander.isEnabled());
        QVERIFY(hidden.isEnabled());
        QVERIFY(!hidden.isVisible());
        QVERIFY(!middle.isVisible());
        QVERIFY(QTest::qWaitFor([&] { return base.isActiveWindow(); }, 2000));
    }

    void secondModalShowingIsRefusedThroughTheErrorBox() {
        ProbeForm base("base"), dialog("dialog");
        base.Show();
        QVERIFY(WaitActive(&base));
        QString text, caption;
        bool stillOpen = false;
        ModalScript script;
        script.When(&dialog, [&](QWidget*) {
            try {
                dialog.ShowModal();
            } catch (const std::runtime_error& failure) {
                text = QString::fromUtf8(failure.what());
            }
            stillOpen = dialog.isVisible();
            dialog.close();
        });
        dialog.ShowModal();
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(text, QStringLiteral("Cannot make a visible window modal"));
        QVERIFY(stillOpen);

        // Escaping from an event handler, the failure reaches the error box and the program goes on.
        ModalScript boxScript;
        boxScript.When(&dialog, [&](QWidget*) {
            QMetaObject::invokeMethod(
                &dialog, [&] { dialog.ShowModal(); }, Qt::QueuedConnection);
        });
        boxScript.ExpectErrorBox(&text, &caption).When(&dialog, [](QWidget* window) { window->close(); });
        dialog.ShowModal();
        QVERIFY2(boxScript.Done(), boxScript.Report());
        QCOMPARE(text, QStringLiteral("Cannot make a visible window modal."));
        QCOMPARE(caption, QStringLiteral("Formstest"));
    }

    void previewSeesKeysFirstAndReleasesAreConsumed() {
        ProbeForm form("form");
        ReleaseCounter counter;
        form.field->installEventFilter(&counter);
        form.Show();
        QVERIFY(WaitActive(&form));
        form.field->setFocus(Qt::OtherFocusReason);
        PressKey(&form, Qt::Key_F9, Qt::ShiftModifier);
        PressKey(&form, Qt::Key_A);
        // Shift arrives as a key of its own; F9 is seen as itself whatever is held with it.
        QCOMPARE(form.keysDown, (std::vector<int>{Qt::Key_Shift, Qt::Key_F9, Qt::Key_A}));
        QCOMPARE(form.field->text(), QStringLiteral("a")); // the preview does not consume the key
        QCOMPARE(counter.releases, 0);
    }

    void spaceNeverPressesAButtonButEnterDoes() {
        ProbeForm form("form");
        form.Show();
        QVERIFY(WaitActive(&form));
        form.first->setFocus(Qt::OtherFocusReason);
        PressKey(&form, Qt::Key_Space);
        QCOMPARE(form.firstClicks, 0);
        QVERIFY(!form.first->isDown());
        PressKey(&form, Qt::Key_Return);
        QCOMPARE(form.firstClicks, 1);
        form.field->setFocus(Qt::OtherFocusReason);
        PressKey(&form, Qt::Key_Return);
        QCOMPARE(form.firstClicks, 1);
    }

    void tabWalksTheOrderWithWrapAround() {
        ProbeForm form("form");
        form.Show();
        QVERIFY(WaitActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.first);
        const std::vector<QWidget*> forward{form.field, form.second, form.first, form.field};
        for (QWidget* expected : forward) {
            PressKey(&form, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        PressKey(&form, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.first);
        PressKey(&form, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.second);
        QVERIFY(form.keysDown.empty()); // focus keys never reach the preview
    }

    void platformForSession_data() {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("x11Display");
        QTest::addColumn<QByteArray>("platform");
        QTest::newRow("Wayland session with XWayland")
            << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
            << QByteArray("xcb;wayland");
        QTest::newRow("Wayland display only") << QByteArray() << QByteArray() << QByteArray("wayland-0")
                                              << QByteArray(":0") << QByteArray("xcb;wayland");
        QTest::newRow("Wayland session without XWayland: Qt's own choice")
            << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray()
            << QByteArray();
        QTest::newRow("the user's choice stands")
            << QByteArray("wayland") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
            << QByteArray();
        QTest::newRow("X11 session") << QByteArray() << QByteArray("x11") << QByteArray() << QByteArray(":0")
                                     << QByteArray();
        QTest::newRow("no session") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                    << QByteArray();
    }
    void platformForSession() {
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, x11Display);
        QFETCH(QByteArray, platform);
        QCOMPARE(forms::PlatformForSession(chosen, sessionType, waylandDisplay, x11Display), platform);
    }

    // Qt's own texts, such as a field's context menu, come in Russian once Qt's translations are there.
    void qtTextsInRussian() {
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                               QStringLiteral("/qtbase_ru.qm")))
            QSKIP("Qt's Russian translations are not installed (tools/deps.sh installs them)");
        forms::LoadQtTranslations(*QCoreApplication::instance());
        QLineEdit field;
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text();
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QVERIFY2(texts.value(0).startsWith(QStringLiteral("&Отменить")), qPrintable(texts.join(u'|')));
        QVERIFY2(!texts.contains(QStringLiteral("&Paste\tCtrl+V")), qPrintable(texts.join(u'|')));
    }

    // Ctrl+Tab walks like Tab, Ctrl+Shift+Tab like Shift+Tab.
    void controlTabWalksLikeTab() {
        ProbeForm form("form");
        form.Show();
        QVERIFY(WaitActive(&form));
        for (QWidget* expected : std::vector<QWidget*>{form.field, form.second, form.first}) {
            PressKey(&form, Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        PressKey(&form, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), form.second);
        for (int key : form.keysDown) // only the modifiers themselves reach the preview
            QVERIFY(key != Qt::Key_Tab && key != Qt::Key_Backtab);
    }

    // Qt's own show() prepares the first showing exactly as Show() does: the placement, the focus on
    // the first tab stop.
    void qtShowPreparesTheShowingToo() {
        ProbeForm form("form");
        form.show();
        QVERIFY(WaitActive(&form));
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(form.pos(), forms::FirstShowPosition(screen, form.OuterSize()));
        QCOMPARE(QApplication::focusWidget(), form.first);
    }

    void arrowsMoveBetweenButtonsButNotOutOfAField() {
        ProbeForm form("form");
        form.Show();
        QVERIFY(WaitActive(&form));
        form.first->setFocus(Qt::OtherFocusReason);
        PressKey(&form, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), form.field);
        PressKey(&form, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), form.field);
        form.second->setFocus(Qt::OtherFocusReason);
        PressKey(&form, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), form.first);
        PressKey(&form, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.second);
    }

    void focusReturnsAfterAModalWindowWithoutEnteringTheControl() {
        ProbeForm base("base"), dialog("dialog");
        base.Show();
        QVERIFY(WaitActive(&base));
        QTest::mouseClick(base.field, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), base.field);
        QCOMPARE(base.entered, (std::vector<QWidget*>{base.field}));

        ModalScript script;
        script.When(&dialog, [](QWidget* window) { PressKey(window, Qt::Key_Return); });
        QObject::connect(dialog.first, &QPushButton::clicked, &dialog, &QWidget::close);
        dialog.ShowModal();
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == base.field; }, 2000));
        QCOMPARE(base.entered.size(), std::size_t(1));
    }

    // The window below holds the keyboard while a modal window goes away; when another modal window comes
    // up over it at once, Qt still hands the keys to that holder, disabled behind it now: they reach the
    // window on top, in order.
    void keysQtHandsToADisabledHolderReachTheModalWindow() {
        ProbeForm base("base"), dialog("dialog");
        base.Show();
        QVERIFY(WaitActive(&base));
        base.grabKeyboard();
        bool arrived = false;
        ModalScript script;
        script.When(&dialog, [&](QWidget* window) {
            for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6})
                QTest::keyClick(window->windowHandle(), key);
            arrived = QTest::qWaitFor([&] { return dialog.keysDown.size() >= 2; }, 2000);
            window->close();
        });
        dialog.ShowModal();
        base.releaseKeyboard();
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(arrived);
        QCOMPARE(dialog.keysDown, (std::vector<int>{Qt::Key_F5, Qt::Key_F6}));
        QVERIFY(base.keysDown.empty());
    }

    // A modal window closes over a minimised window: that one takes no activation, so there is no
    // keyboard to hand over and nothing to wait for; the next window comes up at once.
    void aModalWindowOverAMinimisedOneGoesAtOnce() {
        ProbeForm base("base"), dialog("dialog");
        base.Show();
        QVERIFY(WaitActive(&base));
        bool hadKeyboard = false, goneAtOnce = false;
        ModalScript script;
        script.When(&dialog, [&](QWidget* window) {
            base.showMinimized();
            window->activateWindow();
            // With the keyboard, a window going away would wait to hand it over.
            hadKeyboard = QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 2000);
            window->close();
            goneAtOnce = !dialog.isVisible();
        });
        dialog.ShowModal();
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(hadKeyboard);
        QVERIFY(goneAtOnce);
        base.showNormal();
    }

    void aFailingClickEndsInTheErrorBoxAndTheWindowGoesOn() {
        ProbeForm form("form");
        form.failOnFirst = true;
        form.Show();
        QVERIFY(WaitActive(&form));
        QString text;
        ModalScript script;
        script.ExpectErrorBox(&text);
        QTest::mouseClick(form.first, Qt::LeftButton);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(text, QStringLiteral("first failed."));
        QCOMPARE(form.firstClicks, 1);
        // The window goes on taking clicks, each on the button clicked.
        QVERIFY(QTest::qWaitFor([&] { return form.isActiveWindow(); }, 2000));
        QTest::mouseClick(form.second, Qt::LeftButton);
        QCOMPARE(form.secondClicks, 1);
        QCOMPARE(form.firstClicks, 1);
        QVERIFY(!form.first->isDown());
    }

    // The type-ahead queue on its own, its windows a stand-in: each path a key can take.
    void typeAheadLetsKeysThroughToAWindowThatTakesThem() {
        QWidget a;
        FakeWindows windows(&a);
        forms::TypeAhead queue(nullptr, windows.Model());
        const QKeyEvent key = Press(Qt::Key_F9);
        QVERIFY(!queue.Take(&a, &key));
        QVERIFY(windows.delivered.empty());
        QCOMPARE(queue.Waiting(), std::size_t(0));
    }

    void typeAheadGivesKeysOfADisabledWindowToTheTopInOrder() {
        QWidget calculator, message;
        FakeWindows windows(&message);
        forms::TypeAhead queue(nullptr, windows.Model());
        for (int key : {Qt::Key_Escape, Qt::Key_Insert, Qt::Key_F1}) {
            const QKeyEvent event = Press(key);
            QVERIFY(queue.Take(&calculator, &event));
        }
        QTest::qWait(20);
        QCOMPARE(
            windows.delivered,
            (Deliveries{{&message, Qt::Key_Escape}, {&message, Qt::Key_Insert}, {&message, Qt::Key_F1}}));
        QCOMPARE(queue.Waiting(), std::size_t(0));
    }

    // While a modal window goes away no window takes keys; they wait, without anything polling, until the
    // windows change, then go to the window that takes keys by then, in order. Keys aimed at that window
    // meanwhile queue behind them.
    void typeAheadKeysWaitForAChangeOfTheWindows() {
        QWidget calculator, message;
        FakeWindows windows;
        windows.changing = true;
        forms::TypeAhead queue(nullptr, windows.Model());
        for (int key : {Qt::Key_F9, Qt::Key_Escape}) {
            const QKeyEvent event = Press(key);
            QVERIFY(queue.Take(&message, &event));
        }
        QTest::qWait(100);
        QVERIFY(windows.delivered.empty());
        QCOMPARE(queue.Waiting(), std::size_t(2));

        // The window below takes keys again; one typed to it now still comes after the waiting ones.
        windows.changing = false;
        windows.taking = {&calculator};
        windows.top = &calculator;
        const QKeyEvent late = Press(Qt::Key_F10);
        QVERIFY(queue.Take(&calculator, &late));
        queue.WindowsChanged();
        QVERIFY(QTest::qWaitFor([&] { return queue.Waiting() == 0; }, 1000));
        QCOMPARE(windows.delivered,
                 (Deliveries{
                     {&calculator, Qt::Key_F9}, {&calculator, Qt::Key_Escape}, {&calculator, Qt::Key_F10}}));
    }

    // A key that finds no window, with nothing under way that would bring one, is dropped rather than
    // typed into a later, unrelated window: at once, or when the change it waited for brings no window.
    void typeAheadDropsAKeyNoWindowWillTake() {
        QWidget gone, later;
        FakeWindows windows;
        forms::TypeAhead queue(nullptr, windows.Model());
        const QKeyEvent first = Press(Qt::Key_F1);
        QVERIFY(queue.Take(&gone, &first));
        QCOMPARE(queue.Waiting(), std::size_t(0));

        windows.changing = true;
        const QKeyEvent second = Press(Qt::Key_F10);
        QVERIFY(queue.Take(&gone, &second));
        QCOMPARE(queue.Waiting(), std::size_t(1));
        windows.changing = false;
        queue.WindowsChanged();
        QVERIFY(QTest::qWaitFor([&] { return queue.Waiting() == 0; }, 1000));

        windows.taking = {&later};
        windows.top = &later;
        queue.WindowsChanged();
        QTest::qWait(20);
        QVERIFY(windows.delivered.empty());
    }

    // A key that opens a modal window: the keys behind it go to that window from its own loop, and once it
    // has closed the rest go to the window below, each once, in the order typed.
    void typeAheadFollowsAWindowOpenedByAKey() {
        QWidget calculator, message;
        FakeWindows windows;
        windows.changing = true;
        forms::TypeAhead queue(nullptr, windows.Model());
        windows.onDeliver = [&](QWidget* target, int key) {
            if (target == &calculator && key == Qt::Key_F9) {
                windows.taking = {&message};
                windows.top = &message;
                queue.WindowsChanged();
                QEventLoop loop; // the message window's modal loop
                QTimer watchdog;
                QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
                watchdog.start(2000);
                while (windows.top == &message && watchdog.isActive())
                    loop.processEvents(QEventLoop::WaitForMoreEvents);
                QVERIFY2(watchdog.isActive(), "the message window never got its Esc");
            } else if (target == &message && key == Qt::Key_Escape) {
                windows.taking = {&calculator};
                windows.top = &calculator;
                queue.WindowsChanged();
            }
        };
        for (int key : {Qt::Key_F9, Qt::Key_Escape, Qt::Key_F1}) {
            const QKeyEvent event = Press(key);
            QVERIFY(queue.Take(&calculator, &event));
        }
        windows.changing = false;
        windows.taking = {&calculator};
        windows.top = &calculator;
        queue.WindowsChanged();
        QVERIFY(QTest::qWaitFor([&] { return queue.Waiting() == 0; }, 3000));
        QCOMPARE(
            windows.delivered,
            (Deliveries{{&calculator, Qt::Key_F9}, {&message, Qt::Key_Escape}, {&calculator, Qt::Key_F1}}));
    }

    // A modal window minimised by the window manager comes back on top when the user reaches for the
    // window behind it: activated (a taskbar, Alt+Tab) or clicked while it is the active one already.
    void aMinimisedModalWindowComesBack_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("the window behind activated") << false;
        QTest::newRow("the window behind clicked") << true;
    }
    void aMinimisedModalWindowComesBack() {
        QFETCH(bool, byClick);
        ProbeForm base("base"), dialog("dialog");
        base.Show();
        QVERIFY(WaitActive(&base));
        bool minimised = false, backOnTop = false;
        ModalScript script;
        script
            .When(&dialog,
                  [&](QWidget*) {
                      dialog.showMinimized();
                      minimised = dialog.isMinimized();
                      if (byClick)
                          QTest::mouseClick(base.windowHandle(), Qt::LeftButton, {}, QPoint(150, 150));
                      else
                          base.activateWindow();
                  })
            .When(&dialog, [&](QWidget* window) {
                backOnTop = !dialog.isMinimized() && !base.isEnabled();
                window->close();
            });
        dialog.ShowModal();
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(minimised);
        QVERIFY(backOnTop);
        QVERIFY(base.isEnabled());
    }

    // The desktop restores the window behind a minimised modal one (the user came back from a taskbar)
    // and leaves the modal one minimised: the modal one comes back with it, on top.
    void aModalWindowComesBackWithTheWindowBehindIt() {
        ProbeForm base("base"), dialog("dialog");
        base.Show();
        QVERIFY(WaitActive(&base));
        bool restoredAlone = false, backOnTop = false;
        ModalScript script;
        script
            .When(&dialog,
                  [&](QWidget*) {
                      dialog.showMinimized();
                      base.showMinimized();
                      base.setWindowState(base.windowState() & ~Qt::WindowMinimized);
                      restoredAlone = !base.isMinimized();
                  })
            .When(&dialog, [&](QWidget* window) {
                backOnTop = !dialog.isMinimized() && !base.isEnabled();
                window->close();
            });
        dialog.ShowModal();
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(restoredAlone);
        QVERIFY(backOnTop);
    }

    // A modal window closed while minimised (the window manager's close, from a taskbar or a pager) is
    // asked for again: it comes up as any showing does, not minimised, out of sight and never active.
    // The window manager may report the minimising only after the close (a key closed it while the
    // request was on its way): that state is the hidden window's too.
    void aModalWindowClosedWhileMinimisedComesUpNormally_data() {
        QTest::addColumn<bool>("shownAgainModal");
        QTest::addColumn<bool>("reportedAfterClose");
        QTest::newRow("shown modally again") << true << false;
        QTest::newRow("shown again without waiting") << false << false;
        QTest::newRow("minimising reported after the close") << true << true;
    }
    void aModalWindowClosedWhileMinimisedComesUpNormally() {
        QFETCH(bool, shownAgainModal);
        QFETCH(bool, reportedAfterClose);
        ProbeForm base("base"), dialog("dialog");
        base.Show();
        QVERIFY(WaitActive(&base));
        ModalScript closing;
        closing.When(&dialog, [&](QWidget* window) {
            if (!reportedAfterClose)
                dialog.showMinimized();
            window->close();
        });
        dialog.ShowModal();
        QVERIFY2(closing.Done(), closing.Report());
        QVERIFY(!dialog.isVisible());
        QVERIFY(base.isEnabled());
        if (reportedAfterClose) {
            dialog.setWindowState(dialog.windowState() | Qt::WindowMinimized);
            QCoreApplication::processEvents(); // the window system's report of it
        }

        if (!shownAgainModal) {
            dialog.Show();
            QVERIFY(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 2000));
            QCOMPARE(dialog.windowState() & Qt::WindowMinimized, Qt::WindowStates{});
            dialog.close();
            return;
        }
        Qt::WindowStates shownState = Qt::WindowMinimized;
        ModalScript again;
        again.When(&dialog, [&](QWidget* window) {
            shownState = dialog.windowState();
            window->close();
        });
        dialog.ShowModal();
        QVERIFY2(again.Done(), again.Report());
        QCOMPARE(shownState & Qt::WindowMinimized, Qt::WindowStates{});
        QVERIFY(base.isEnabled());
    }

    // The error box is modal by the program's rules, like its windows: Qt blocks no window (Qt would drop
    // the keys and activations of the windows it blocks), the box belongs to the window it came from, and
    // a key typed to the disabled window behind it reaches the box.
    void theErrorBoxIsAModalDialogOfItsWindow() {
        ProbeForm form("form");
        form.failOnFirst = true;
        form.Show();
        QVERIFY(WaitActive(&form));
        bool qtModal = true, belongs = false, formDisabled = false;
        QPointer<QMessageBox> shown;
        ModalScript script;
        script.When([] { return static_cast<QWidget*>(VisibleErrorBox()); },
                    [&](QWidget* box) {
                        shown = static_cast<QMessageBox*>(box);
                        qtModal = QGuiApplication::modalWindow() != nullptr;
                        belongs = box->windowHandle()->transientParent() == form.windowHandle();
                        formDisabled = !form.isEnabled();
                        QTest::keyClick(form.windowHandle(), Qt::Key_Escape); // typed ahead to the form
                    });
        QTest::mouseClick(form.first, Qt::LeftButton);
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(!qtModal);
        QVERIFY(belongs);
        QVERIFY(formDisabled);
        QVERIFY(!VisibleErrorBox());
        QVERIFY(form.isEnabled());
        QVERIFY(form.keysDown.empty()); // the Esc went to the box, not to the form behind it
    }

    // The control with the focus shows it from the first showing, before any key: the button Enter
    // presses is seen. Drawn with the focus and without it, the button differs.
    void theFocusIsShownFromTheFirstShowing() {
        ProbeForm form("form");
        form.Show();
        QVERIFY(WaitActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.first);
        const QImage focused = form.first->grab().toImage();
        form.second->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = form.first->grab().toImage();
        QVERIFY(focused != unfocused);
    }

    // A modal window that closes with the keyboard stays until the window manager has given the keyboard
    // to the window below, and takes no keys meanwhile: a key typed then reaches the window below once it
    // takes keys again. A window manager that never answers is given a second.
    void aClosingModalWindowHandsTheKeyboardOverFirst_data() {
        QTest::addColumn<bool>("grants");
        QTest::newRow("the window manager activates the window below") << true;
        QTest::newRow("the window manager never answers") << false;
    }
    void aClosingModalWindowHandsTheKeyboardOverFirst() {
        QFETCH(bool, grants);
        ProbeForm base("base"), dialog("dialog");
        base.Show();
        QVERIFY(WaitActive(&base));
        FakeDesktop desktop(grants);
        bool stayedAfterClose = false, tookKeys = true;
        std::vector<QPointer<QWidget>> askedAtClose;
        ModalScript script;
        script.When(&dialog, [&](QWidget* window) {
            desktop.system->activated.clear();
            window->close();
            stayedAfterClose = dialog.isVisible();
            tookKeys = forms::ModalStack::TakesKeys(&dialog);
            askedAtClose = desktop.system->activated;
            QTest::keyClick(dialog.windowHandle(), Qt::Key_F5);
        });
        dialog.ShowModal();
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(stayedAfterClose);
        QVERIFY(!tookKeys);
        QCOMPARE(askedAtClose.size(), std::size_t(1));
        QCOMPARE(askedAtClose.front().data(), &base);
        QVERIFY(!dialog.isVisible());
        QVERIFY(QTest::qWaitFor([&] { return !base.keysDown.empty(); }, 2000));
        QCOMPARE(base.keysDown, std::vector<int>{Qt::Key_F5});
        QVERIFY(dialog.keysDown.empty());
        // Before the hand-over the window manager was asked to take the modal mark away, so that the
        // activation of the window below is not handed back to the dialog.
        const auto& marks = desktop.system->marks;
        QVERIFY(!marks.empty());
        QCOMPARE(marks.front(), std::make_pair(static_cast<QWidget*>(&dialog), true));
        QCOMPARE(marks.back(), std::make_pair(static_cast<QWidget*>(&dialog), false));
    }

    // A window that closes without the keyboard (the user went to another window) has nothing to hand
    // over: it goes at once, and no activation of the window below is asked for before it has gone.
    void aModalWindowWithoutTheKeyboardGoesAtOnce() {
        ProbeForm base("base"), dialog("dialog");
        base.Show();
        QVERIFY(WaitActive(&base));
        FakeDesktop desktop(true);
        QWidget elsewhere;
        elsewhere.resize(100, 100);
        bool wentElsewhere = false, goneAtOnce = false;
        std::size_t askedBeforeGone = 1;
        ModalScript script;
        script.When(&dialog, [&](QWidget* window) {
            elsewhere.show();
            elsewhere.activateWindow();
            wentElsewhere = QTest::qWaitFor([&] { return elsewhere.isActiveWindow(); }, 2000);
            desktop.system->activated.clear();
            window->close();
            goneAtOnce = !dialog.isVisible();
            askedBeforeGone = desktop.system->activated.size();
        });
        dialog.ShowModal();
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(wentElsewhere);
        QVERIFY(goneAtOnce);
        QCOMPARE(askedBeforeGone, std::size_t(0));
    }

    // The owner a modal window belongs to is the window on top when it was asked for: the one it came
    // from, nested as deep as the showings go, and the mark goes when the window is shown on its own.
    void aModalWindowBelongsToTheWindowItCameFrom() {
        ProbeForm base("base"), middle("middle"), top("top");
        base.Show();
        QVERIFY(WaitActive(&base));
        FakeDesktop desktop(true);
        bool middleBelongsToBase = false, topBelongsToMiddle = false;
        ModalScript script;
        script
            .When(&middle,
                  [&](QWidget*) {
                      middleBelongsToBase = middle.windowHandle()->transientParent() == base.windowHandle();
                      top.ShowModal();
                  })
            .When(&top,
                  [&](QWidget* window) {
                      topBelongsToMiddle = top.windowHandle()->transientParent() == middle.windowHandle();
                      window->close();
                  })
            .When(&middle, [](QWidget* window) { window->close(); });
        middle.ShowModal();
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(middleBelongsToBase);
        QVERIFY(topBelongsToMiddle);
        desktop.system->marks.clear();
        middle.Show();
        QVERIFY(WaitActive(&middle));
        QCOMPARE(middle.windowHandle()->transientParent(), nullptr);
        QCOMPARE(desktop.system->marks,
                 (std::vector<std::pair<QWidget*, bool>>{{static_cast<QWidget*>(&middle), false}}));
        middle.close();
    }

    void closingOnlyHidesAndKeepsState() {
        ProbeForm form("form");
        form.Show();
        QVERIFY(WaitActive(&form));
        form.field->setText(QStringLiteral("kept"));
        form.second->setFocus(Qt::OtherFocusReason);
        form.close();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.closes, 1);
        form.Show();
        QVERIFY(WaitActive(&form));
        QCOMPARE(form.field->text(), QStringLiteral("kept"));
        QCOMPARE(QApplication::focusWidget(), form.second);
    }
};

CENTROVKA_GUI_TEST_MAIN(FormsTest)
#include "FormsTest.moc"
