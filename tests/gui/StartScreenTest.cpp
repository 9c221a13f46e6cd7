// The start screen: its title card, the re-layout when it is widened, and the hand-off to the calculator
// that ends the program, run through the program's own event loop.
#include "GuiTest.h"
#include "LayoutCheck.h"

#include "app/ApplicationForms.h"
#include "app/Unit0.h"
#include "calc/UnitCentr.h"
#include "forms/Image.h"
#include "forms/Panel.h"
#include "forms/PictureFile.h"
#include "windows/NSOUnit.h"
#include "windows/UnitAbout.h"
#include "windows/UnitCnt2.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include <memory>

using namespace guitest;

namespace {

const QColor kYellow(255, 255, 0);
const QColor kMaroon(128, 0, 0);

enum class Leaving { Key, MouseOnButton, TitleBar, WindowManager };

} // namespace

class StartScreenTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApplicationForms> forms_;

    static void ShowStartScreen() {
        Form0->Show();
        QVERIFY(WaitActive(Form0));
    }

private slots:
    void init() { forms_ = std::make_unique<ApplicationForms>(); }
    void cleanup() { forms_.reset(); }

    void layout_data() {
        AddLayoutColumn();
        const QColor none;
        const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
        // Docked into the 584 x 444 client area; the five re-laid labels take Panel2's width less one.
        AddLayoutRow({"Panel1", "Form0", {0, 384, 584, 60}, "", 0, false, false, QColor(128, 128, 128)});
        AddLayoutRow({"Button5", "Panel1", {188, 7, 209, 45}, "F9 - Продолжить", 19, true});
        AddLayoutRow({"Panel2", "Form0", {0, 0, 584, 384}, "", 0, false, false, QColor(0, 0, 255)});
        AddLayoutRow({"Label2",
                      "Panel2",
                      {0, 102, 583, 37},
                      "Калькулятор центровки",
                      32,
                      true,
                      false,
                      kYellow,
                      centred});
        AddLayoutRow({"Label3", "Panel2", {0, 140, 583, 37}, "", 0, false, false, none, centred});
        AddLayoutRow({"Label4",
                      "Panel2",
                      {0, 178, 583, 35},
                      "полная версия оснащается датчиками",
                      24,
                      true,
                      true,
                      kYellow,
                      centred});
        AddLayoutRow({"Label5", "Panel2", {0, 252, 583, 35}, "", 0, false, false, none, centred});
        AddLayoutRow({"Image1", "Panel2", {1, 1, 582, 96}, ""});
        AddLayoutRow({"Image2", "Panel2", {1, 241, 150, 150}, ""});
        AddLayoutRow({"Image3", "Panel2", {442, 242, 150, 150}, ""});
        AddLayoutRow(
            {"Label7", "Panel2", {0, 288, 583, 50}, "г. Екатеринбург", 24, true, false, kYellow, centred});
        AddLayoutRow({"Label9",
                      "Panel2",
                      {0, 216, 592, 35},
                      "выполняющими все замеры",
                      24,
                      true,
                      true,
                      kYellow,
                      centred});
    }
    void layout() {
        QFETCH(DesignedControl, designed);
        ShowStartScreen();
        const QString differences = LayoutDifferences(Form0, designed);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    void contactsAreSizedToTheirText_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label6") << "Label6" << QPoint(18, 307) << "www.lvt.example";
        QTest::newRow("Label8") << "Label8" << QPoint(453, 307) << "info@lvt.example";
    }
    void contactsAreSizedToTheirText() {
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        QFETCH(QString, text);
        ShowStartScreen();
        auto* label = Form0->Panel2->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), position);
        QCOMPARE(label->size(), label->sizeHint());
        QCOMPARE(label->font().pixelSize(), 16);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), kMaroon);
    }

    void laterRowsAreDrawnOverEarlierOnes() {
        // A later sibling is stacked above an earlier one: the city, the web and mail addresses and
        // "выполняющими все замеры" lie over the emblems.
        QStringList order;
        for (const QObject* child : Form0->Panel2->children())
            if (child->isWidgetType() && child->objectName() != QLatin1String("Label3") &&
                child->objectName() != QLatin1String("Label5"))
                order << child->objectName();
        QCOMPARE(order, (QStringList{"Label2", "Label4", "Image1", "Image2", "Image3", "Label6", "Label8",
                                     "Label7", "Label9"}));
    }

    void windowAndPictures() {
        ShowStartScreen();
        QCOMPARE(Form0->windowTitle(), QStringLiteral("ООО Ливарта"));
        QCOMPARE(Form0->OuterSize(), QSize(600, 479));
        QCOMPARE(Form0->size(), QSize(584, 444));
        QCOMPARE(Form0->palette().color(QPalette::Window), QColor(0, 0, 255));
        QCOMPARE(Form0->font().pixelSize(), 11);
        QVERIFY(!(Form0->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(QApplication::focusWidget(), Form0->Button5);
    }

    void picturesLookLikeTheirSourcesStretched_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("banner") << "Image1"
                                << ":/pictures/banner.bmp" << QByteArray("bmp");
        QTest::newRow("emblem jpeg") << "Image2"
                                     << ":/pictures/emblem.jpg" << QByteArray("jpeg");
        QTest::newRow("emblem bitmap") << "Image3"
                                       << ":/pictures/emblem.bmp" << QByteArray("bmp");
    }
    void picturesLookLikeTheirSourcesStretched() {
        QFETCH(QString, name);
        QFETCH(QString, source);
        QFETCH(QByteArray, format);
        ShowStartScreen();
        auto* image = Form0->Panel2->findChild<forms::TImage*>(name);
        QVERIFY(image);
        // Shown 1:1 at the design size, the pre-drawn copy...
        QCOMPARE(image->Picture().size(), image->size());
        // ...draws what the source stretched into the same box draws, to the pixel.
        forms::TImage stretched(nullptr, "stretched", {QPoint(), image->size()});
        stretched.SetPicture(forms::StoredPicture(source, format.constData()));
        QCOMPARE(stretched.Picture().size(), QImageReader(source, format).size());
        const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, stretched.grab().toImage().convertToFormat(QImage::Format_RGB32));

        // At another size the source is stretched instead, and back at the design size the copy returns.
        const QSize designed = image->size();
        Form0->SetOuterWidth(800);
        QVERIFY(QTest::qWaitFor([&] { return Form0->Panel2->width() == 784; }, 2000));
        if (name == QLatin1String("Image1")) {
            QCOMPARE(image->Picture().size(), QImageReader(source, format).size());
            Form0->SetOuterWidth(600);
            QVERIFY(QTest::qWaitFor([&] { return Form0->Panel2->width() == 584; }, 2000));
        }
        QCOMPARE(image->Picture().size(), designed);
    }

    void widening_data() {
        QTest::addColumn<int>("outerWidth");
        QTest::addColumn<int>("buttonLeft");
        QTest::newRow("800: 287.5 up to 288") << 800 << 288;
        QTest::newRow("802: 288.5 down to 288") << 802 << 288;
        QTest::newRow("700: 237.5 up to 238") << 700 << 238;
        QTest::newRow("698: 236.5 down to 236") << 698 << 236;
        QTest::newRow("601: exact 188") << 601 << 188;
    }
    void widening() {
        QFETCH(int, outerWidth);
        QFETCH(int, buttonLeft);
        ShowStartScreen();
        Form0->SetOuterWidth(outerWidth);
        const int w = outerWidth - 16;
        QVERIFY(QTest::qWaitFor([&] { return Form0->Panel2->width() == w; }, 2000));
        QCOMPARE(Form0->Panel1->geometry(), QRect(0, 384, w, 60));
        QCOMPARE(Form0->Panel2->geometry(), QRect(0, 0, w, 384));
        QCOMPARE(Form0->Image1->geometry(), QRect(1, 1, w - 2, 96));
        QCOMPARE(Form0->Label2->geometry(), QRect(0, 102, w - 1, 37));
        QCOMPARE(Form0->Label3->geometry(), QRect(0, 140, w - 1, 37));
        QCOMPARE(Form0->Label4->geometry(), QRect(0, 178, w - 1, 35));
        QCOMPARE(Form0->Label5->geometry(), QRect(0, 252, w - 1, 35));
        QCOMPARE(Form0->Label7->geometry(), QRect(0, 288, w - 1, 50));
        QCOMPARE(Form0->Label9->geometry(), QRect(0, 216, 592, 35));
        QCOMPARE(Form0->Label6->pos(), QPoint(18, 307));
        QCOMPARE(Form0->Label8->pos(), QPoint(453, 307));
        QCOMPARE(Form0->Label6->size(), Form0->Label6->sizeHint());
        QCOMPARE(Form0->Label8->size(), Form0->Label8->sizeHint());
        QCOMPARE(Form0->Image2->geometry(), QRect(1, 241, 150, 150));
        QCOMPARE(Form0->Image3->geometry(), QRect(442, 242, 150, 150));
        QCOMPARE(Form0->Button5->geometry(), QRect(buttonLeft, 7, 209, 45));
    }

    void everyWayOfLeavingOpensTheCalculatorThenTheProgramEnds_data() {
        QTest::addColumn<Leaving>("way");
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << Leaving::Key << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << Leaving::Key << int(Qt::Key_Enter);
        QTest::newRow("F9") << Leaving::Key << int(Qt::Key_F9);
        QTest::newRow("F10") << Leaving::Key << int(Qt::Key_F10);
        QTest::newRow("button by mouse") << Leaving::MouseOnButton << 0;
        QTest::newRow("title-bar close") << Leaving::TitleBar << 0;
        QTest::newRow("window manager's close") << Leaving::WindowManager << 0;
    }
    void everyWayOfLeavingOpensTheCalculatorThenTheProgramEnds() {
        QFETCH(Leaving, way);
        QFETCH(int, key);
        bool startScreenBehind = false, startScreenDisabled = false;
        QPoint startScreenAt, calculatorAt;
        ModalScript script;
        script
            .When(Form0,
                  [&](QWidget* window) {
                      startScreenAt = window->pos();
                      switch (way) {
                      case Leaving::Key:
                          PressKey(window, key);
                          break;
                      case Leaving::MouseOnButton:
                          QTest::mouseClick(Form0->Button5, Qt::LeftButton);
                          break;
                      case Leaving::TitleBar:
                          window->close();
                          break;
                      case Leaving::WindowManager: // Alt+F4, the taskbar: a spontaneous close
                          window->windowHandle()->close();
                          break;
                      }
                  })
            .When(FormCentr, [&](QWidget* window) {
                startScreenBehind = Form0->isVisible();
                startScreenDisabled = !Form0->isEnabled();
                calculatorAt = window->pos();
                PressKey(window, Qt::Key_F10);
            });
        const int code = RunMainForm(Form0, script);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(code, 0);
        QVERIFY(startScreenBehind);
        QVERIFY(startScreenDisabled);
        QCOMPARE(calculatorAt, startScreenAt); // same size, centred the same way
        QVERIFY(!Form0->isVisible());
        QVERIFY(!FormCentr->isVisible());
    }

    void laterWindowsAreMadeOnceTheStartScreenIsPainted() {
        forms_.reset();
        forms_ = std::make_unique<ApplicationForms>(ApplicationForms::Creation::AfterStartScreen);
        QVERIFY(!FormCentr && !FormCent2 && !FormAbout && !NSOForm);
        ShowStartScreen();
        QVERIFY(QTest::qWaitFor([] { return FormCentr && FormCent2 && FormAbout && NSOForm; }, 2000));
        QVERIFY(!FormCentr->isVisible());
        QCOMPARE(QApplication::focusWidget(), Form0->Button5);
    }

    void keysTypedBeforeTheCalculatorExistsAreHandledThere() {
        forms_.reset();
        forms_ = std::make_unique<ApplicationForms>(ApplicationForms::Creation::AfterStartScreen);
        Form0->Show();
        QVERIFY(!FormCentr); // no event processed yet: nothing painted, nothing more made
        // A second F9 already in the queue: the calculator, not there yet, computes with its eleven empty
        // fields and reports each of them.
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(Form0->windowHandle(),
                                        new QKeyEvent(type, Qt::Key_F9, Qt::NoModifier));
        QStringList messages;
        ModalScript script;
        for (int i = 0; i < 11; ++i)
            script.When([] { return static_cast<QWidget*>(NSOForm); },
                        [&](QWidget* window) {
                            messages << NSOForm->Label1->text();
                            PressKey(window, Qt::Key_Escape);
                        });
        script.When([] { return static_cast<QWidget*>(FormCentr); },
                    [](QWidget* window) { PressKey(window, Qt::Key_F10); });
        PressKey(Form0, Qt::Key_F9); // returns when the calculator has closed
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(messages.size(), 11);
        QCOMPARE(messages.first(), QStringLiteral("Неверно задан коэффициент \"L1\" !!!"));
        QVERIFY(!FormCentr->isVisible());
    }

    void f1DoesNothingHere() {
        bool aboutOpen = true, stillOnTop = false;
        ModalScript script;
        script
            .When(Form0,
                  [&](QWidget* window) {
                      PressKey(window, Qt::Key_F1);
                      aboutOpen = FormAbout->isVisible();
                      stillOnTop = Form0->isEnabled() && !FormCentr->isVisible();
                  })
            .When(Form0, [](QWidget* window) { PressKey(window, Qt::Key_F10); })
            .When(FormCentr, [](QWidget* window) { PressKey(window, Qt::Key_F10); });
        const int code = RunMainForm(Form0, script);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(code, 0);
        QVERIFY(!aboutOpen);
        QVERIFY(stillOnTop);
    }
};

CENTROVKA_GUI_TEST_MAIN(StartScreenTest)
#include "StartScreenTest.moc"
