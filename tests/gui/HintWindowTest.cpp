// The hint window asked for by the calculator's "?" buttons: which file and size each asks for, loading
// failures, the re-layout on resize and the placement on the screen. The pictures are small ones of the
// test's own, in a directory of its own that becomes the working directory.
#include "CalculatorFields.h"
#include "GuiTest.h"
#include "ScratchFolder.h"

#include "app/ApplicationForms.h"
#include "calc/UnitCentr.h"
#include "forms/ErrorBox.h"
#include "forms/Image.h"
#include "forms/Panel.h"
#include "forms/Placement.h"
#include "windows/UnitCnt2.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

using namespace guitest;

namespace {

// Each picture has a size of its own, so the one on show tells which file it came from; its left half
// is red and its right half blue, so a drawing tells whether it was stretched over the box.
const std::pair<const char*, QSize> kPictures[] = {
    {"ctnr-1.jpg", {40, 20}}, {"ctnr-3.jpg", {42, 22}}, {"poz1.jpg", {44, 24}},
    {"poz2.jpg", {46, 26}},   {"poz3.jpg", {48, 28}},   {"poz4.jpg", {50, 30}},
};

QImage TwoHalves(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    return image;
}

bool Near(QColor seen, QColor expected) {
    return std::abs(seen.red() - expected.red()) < 40 && std::abs(seen.green() - expected.green()) < 40 &&
           std::abs(seen.blue() - expected.blue()) < 40;
}

QSize Screen() {
    return QGuiApplication::primaryScreen()->geometry().size();
}

struct Seen {
    QSize picture;
    QSize outer;
    QPoint position;
    QString caption;
    QWidget* focus = nullptr;
};

} // namespace

class HintWindowTest : public QObject {
    Q_OBJECT

    ScratchFolder scratch_;
    std::unique_ptr<ApplicationForms> forms_;

    // Clicks a "?" button of the calculator; the hint window it opens is noted and closed with F10.
    Seen Ask(QPushButton* button, QByteArray* report) {
        Seen seen;
        ModalScript script;
        script.When(FormCent2, [&seen](QWidget* window) {
            seen = {FormCent2->Image1->Picture().size(), FormCent2->OuterSize(), window->pos(),
                    window->windowTitle(), QApplication::focusWidget()};
            PressKey(window, Qt::Key_F10);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        if (!script.Done())
            *report = script.Report();
        return seen;
    }

private slots:
    void initTestCase() { QVERIFY(scratch_.Entered()); }

    void init() {
        for (const auto& [file, size] : kPictures) {
            QFile::remove(QString::fromLatin1(file));
            QVERIFY(TwoHalves(size).save(QString::fromLatin1(file), "JPG", 95));
        }
        QVERIFY(OpenCalculator(forms_));
    }

    void cleanup() { forms_.reset(); }

    void eachButtonAsksForItsPicture_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("outer");
        QTest::newRow("Button3, variant 1: ctnr-1.jpg")
            << "Button3" << 0 << kPictures[0].second << QSize(926, 677);
        QTest::newRow("Button3, variant 2: ctnr-3.jpg")
            << "Button3" << 1 << kPictures[1].second << QSize(926, 677);
        for (int i = 0; i < 4; ++i)
            QTest::addRow("Button%d: poz%d.jpg", i + 4, i + 1)
                << QStringLiteral("Button%1").arg(i + 4) << 1 << kPictures[i + 2].second << QSize(694, 462);
    }
    void eachButtonAsksForItsPicture() {
        QFETCH(QString, button);
        QFETCH(int, variant);
        QFETCH(QSize, picture);
        QFETCH(QSize, outer);
        FormCentr->SetRadioGroup1ItemIndex(variant);
        auto* control = FormCentr->findChild<QPushButton*>(button);
        QVERIFY(control);
        QByteArray report;
        const Seen seen = Ask(control, &report);
        QVERIFY2(report.isEmpty(), report);
        QCOMPARE(seen.picture, picture);
        QCOMPARE(seen.outer, outer);
        QCOMPARE(seen.caption, QStringLiteral("Центровка - подсказка"));
        QCOMPARE(seen.focus, FormCent2->Button1);
        QVERIFY(!FormCent2->isVisible());
        QVERIFY(QTest::qWaitFor([] { return FormCentr->isActiveWindow(); }, 2000));
    }

    void closingWays_data() {
        QTest::addColumn<int>("key"); // 0: the button by mouse, -1: the title-bar close, -2: the desktop's
        QTest::newRow("F10") << int(Qt::Key_F10);
        QTest::newRow("Enter on the button") << int(Qt::Key_Return);
        QTest::newRow("button by mouse") << 0;
        QTest::newRow("title-bar close") << -1;
        QTest::newRow("window manager's close") << -2;
    }
    void closingWays() {
        QFETCH(int, key);
        bool stayedOpenOnF9 = false;
        ModalScript script;
        script.When(FormCent2, [&](QWidget* window) {
            PressKey(window, Qt::Key_F9); // no key of this window
            stayedOpenOnF9 = window->isVisible();
            if (key > 0)
                PressKey(window, key);
            else if (key == 0)
                QTest::mouseClick(FormCent2->Button1, Qt::LeftButton);
            else if (key == -1)
                window->close();
            else
                window->windowHandle()->close();
        });
        QTest::mouseClick(FormCentr->Button4, Qt::LeftButton);
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(stayedOpenOnF9);
        QVERIFY(!FormCent2->isVisible());
        QVERIFY(FormCentr->isEnabled());
    }

    void theKindComesFromTheExtensionAlone_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format"); // what the file really holds
        QTest::addColumn<QString>("error");     // empty: it loads
        QTest::newRow("upper-case JPG") << "Hint.JPG" << QByteArray("JPG") << "";
        QTest::newRow("jpeg") << "hint.jpeg" << QByteArray("JPG") << "";
        QTest::newRow("bmp") << "hint.Bmp" << QByteArray("BMP") << "";
        QTest::newRow("a PNG named .jpg") << "png.jpg" << QByteArray("PNG") << "JPEG error";
        QTest::newRow("a JPEG named .bmp") << "jpeg.bmp" << QByteArray("JPG") << "Bitmap error";
        QTest::newRow("unknown extension")
            << "hint.png" << QByteArray("PNG") << "Unknown picture file extension";
        QTest::newRow("no extension") << "hint" << QByteArray("JPG") << "Unknown picture file extension";
        QTest::newRow("metafile") << "hint.wmf" << QByteArray("JPG") << "Metafile pictures cannot be shown";
    }
    void theKindComesFromTheExtensionAlone() {
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        QFETCH(QString, error);
        QVERIFY(TwoHalves({30, 10}).save(file, format.constData()));
        QString text;
        QSize shown;
        ModalScript script;
        script.When(FormCentr, [file](QWidget*) { ShowHintPicture(file, 694, 462); });
        if (error.isEmpty())
            script.When(FormCent2, [&shown](QWidget* window) {
                shown = FormCent2->Image1->Picture().size();
                PressKey(window, Qt::Key_F10);
            });
        else
            script.ExpectErrorBox(&text);
        QVERIFY(QTest::qWaitFor([&] { return script.Finished(); }, 10000));
        QVERIFY2(script.Done(), script.Report());
        QVERIFY(QTest::qWaitFor([] { return FormCentr->isActiveWindow(); }, 2000));
        if (error.isEmpty()) {
            QCOMPARE(shown, QSize(30, 10));
        } else {
            QVERIFY2(text.startsWith(error), qPrintable(text));
            QVERIFY(FormCent2->Image1->Picture().isNull());
        }
    }

    void resizingRecentresTheButtonAndStretchesThePicture_data() {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<int>("buttonLeft");
        QTest::newRow("694 x 462: 262.5 down to 262") << QSize(694, 462) << 262;
        QTest::newRow("700 x 300: 265.5 up to 266") << QSize(700, 300) << 266;
        QTest::newRow("701 x 500: exact 266") << QSize(701, 500) << 266;
        QTest::newRow("926 x 677: 378.5 down to 378") << QSize(926, 677) << 378;
        QTest::newRow("400 x 200: 115.5 up to 116") << QSize(400, 200) << 116;
    }
    void resizingRecentresTheButtonAndStretchesThePicture() {
        QFETCH(QSize, outer);
        QFETCH(int, buttonLeft);
        QRect image, panel, button;
        QImage drawn;
        ModalScript script;
        script.When(FormCent2, [&](QWidget* window) {
            window->resize(outer - forms::kFrameExtent);
            image = FormCent2->Image1->geometry();
            panel = FormCent2->Panel1->geometry();
            button = FormCent2->Button1->geometry();
            drawn = FormCent2->Image1->grab().toImage();
            PressKey(window, Qt::Key_F10);
        });
        QTest::mouseClick(FormCentr->Button4, Qt::LeftButton);
        QVERIFY2(script.Done(), script.Report());
        const QSize client = outer - forms::kFrameExtent;
        QCOMPARE(image, QRect(0, 0, client.width(), client.height() - 41));
        QCOMPARE(panel, QRect(0, client.height() - 41, client.width(), 41));
        QCOMPARE(button, QRect(buttonLeft, 4, 153, 33));
        QCOMPARE(drawn.size(), image.size());
        const int w = drawn.width(), h = drawn.height();
        // Corners and points well clear of the blurred middle line.
        for (const QPoint at : {QPoint(2, 2), QPoint(2, h - 3), QPoint(3 * w / 8, h / 2)})
            QVERIFY2(Near(drawn.pixelColor(at), Qt::red), qPrintable(drawn.pixelColor(at).name()));
        for (const QPoint at : {QPoint(w - 3, 2), QPoint(w - 3, h - 3), QPoint(5 * w / 8, h / 2)})
            QVERIFY2(Near(drawn.pixelColor(at), Qt::blue), qPrintable(drawn.pixelColor(at).name()));
    }

    void placedTruncatedTheFirstTimeThenRoundedToEven() {
        // The first showing takes the general first-showing place; from then on the window centres
        // itself with even rounding and no clamp, wherever the user left it.
        QByteArray report;
        QPoint first;
        ModalScript moveIt;
        moveIt.When(FormCent2, [&](QWidget* window) {
            first = window->pos();
            window->move(3, 4);
            PressKey(window, Qt::Key_F10);
        });
        QTest::mouseClick(FormCentr->Button3, Qt::LeftButton);
        QVERIFY2(moveIt.Done(), moveIt.Report());
        const QPoint large = Ask(FormCentr->Button3, &report).position;
        QVERIFY2(report.isEmpty(), report);
        const QPoint small = Ask(FormCentr->Button4, &report).position;
        QVERIFY2(report.isEmpty(), report);

        // The figures for the screens people have: the offscreen platform is set to the first.
        struct Figures {
            QSize screen;
            QPoint first, large, small;
        };
        const Figures known[] = {{{800, 600}, {0, 0}, {-63, -38}, {53, 69}},
                                 {{1024, 768}, {49, 45}, {49, 46}, {165, 153}}};
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QCOMPARE(Screen(), QSize(800, 600));
        for (const Figures& figures : known) {
            if (figures.screen != Screen())
                continue;
            QCOMPARE(first, figures.first);
            QCOMPARE(large, figures.large);
            QCOMPARE(small, figures.small);
        }
    }
};

// The figures a technician sees on an 800 x 600 display, where the large picture does not fit.
CENTROVKA_GUI_TEST_MAIN_ON_SCREEN(HintWindowTest, 800, 600)
#include "HintWindowTest.moc"
