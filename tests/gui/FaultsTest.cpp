// Faults from outside the program, through its running windows: pictures and the manual missing or
// damaged beside it, the decimal symbol changed between two runs, extreme numbers, a megabyte pasted
// into a field, every field bad at once. Each must end in its message or in the error box, with the
// program still running and every field still holding what the user typed.
#include "CalculatorFields.h"
#include "GuiTest.h"

#include "app/ApplicationForms.h"
#include "calc/UnitCentr.h"
#include "forms/Image.h"
#include "windows/NSOUnit.h"
#include "windows/UnitAbout.h"
#include "windows/UnitCnt2.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace guitest;

namespace {

// Drives the calculator's real windows with mouse clicks, key presses and the clipboard, then
// checks what the windows show afterwards. A test usually follows one path: prepare files or field
// texts, note the field texts, script the answers to the modal windows, trigger the action, then
// compare messages, results and fields. The script has to be ready before the trigger, because a
// modal window holds up the triggering call until it is closed. The tests share the global forms,
// the process's current directory and its locale; init and cleanup set these up and put them back
// around each test. Files are named relative to the current directory, so a test damages a picture
// simply by writing a bad one there.
const QString kManual = QStringLiteral("Ondrix_manual.pdf");
const QString kManualMissing = QStringLiteral("Запрашиваемый документ не найден");

// Kept in the same order as InputFields(), so index 3 is R1 and index 4 is A1.
// elevenBadFieldsInARow builds its expected messages from this list, so the order in which fields
// are reported is checked too.
const QStringList kFieldNames{"L1", "L2", "R", "R1", "A1", "R2", "A2", "R3", "A3", "R4", "A4"};

// Eleven inputs followed by four results. Texts() of this list, taken before and after an action,
// shows whether a fault changed an entry or a result.
std::vector<QLineEdit*> AllFields() {
    std::vector<QLineEdit*> fields = InputFields();
    for (QLineEdit* result : ResultFields())
        fields.push_back(result);
    return fields;
}

// Fills the inputs in reading order, then the results, so the results are not reset afterwards.
void SetFields(const QStringList& inputs, const QString& results = QStringLiteral("was")) {
    // Inputs go first because changing one resets the results. The filler text "was" then shows
    // whether a run wrote to the results: a rejected run must leave it standing.
    SetInputs(inputs);
    for (QLineEdit* result : ResultFields())
        result->setText(results);
}

// Enters a field with the mouse (which empties it) and types into it key by key; what the test keyboard
// cannot type comes in as an input method would put it.
void TypeInto(QLineEdit* field, const QString& text) {
    // The click has to come before the typing: it empties the field and puts the focus there,
    // while TypeText is handed the whole window, not the field.
    QTest::mouseClick(field, Qt::LeftButton);
    // The limit is 0x80, so only ASCII is typed key by key. "н/д" or an Arabic decimal sign goes
    // through insert(), which puts text at the cursor as typing would.
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (latin1)
        TypeText(FormCentr, text);
    else
        field->insert(text);
}

QByteArray JpegPicture() {
    // The size matters to aPictureCutInItsDataShowsWhatDecodes, which expects 96 by 64 back even
    // from a shortened file.
    QImage image(96, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    painter.setPen(QPen(Qt::darkBlue, 5));
    painter.drawEllipse(image.rect().adjusted(8, 8, -8, -8));
    // Drawing is ended before the image is saved, so the painter no longer holds the image when it
    // is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A valid picture in the wrong format. Saved under a .jpg name it tells a reader that goes by the
// requested format from one that looks at the content.
QByteArray PngPicture() {
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Succeeds only if the file opens and takes the full byte count; an empty array therefore gives an
// empty file and true. The file is closed on return, before the program under test opens it.
bool WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Why no file can be made unreadable to the test here, or nothing when one can.
const char* NoUnreadableFile() {
#ifdef Q_OS_WIN
    return "on Windows a file's permissions in Qt set only its read-only attribute";
#else
    // The effective user decides what may be read, so that is the one asked for. A null result
    // means that taking away the read permission works; otherwise the text doubles as the reason
    // given to QSKIP.
    return geteuid() == 0 ? "running as root, which reads a file whatever its permissions" : nullptr;
#endif
}

// Missing, Directory and Unreadable already fail when the file is opened; the other four open and
// fail in the decoder. damagedPicture expects a different message for each group. Test rows carry
// the value as an int and cast it back.
enum class Damage { Missing, Empty, TruncatedHeader, NotAPicture, PngNamedJpg, Directory, Unreadable };

// Counts the times a window is shown, so a window that flashed up and closed again is caught as well.
class ShowCounter : public QObject {
public:
    // Counting starts here, so a counter made just before a click leaves out earlier showings.
    explicit ShowCounter(QWidget* window)
        : window_(window) {
        window_->installEventFilter(this);
    }
    // The window is held by a QPointer, which turns null if the window is destroyed first; the
    // filter is then not removed through a dangling pointer.
    ~ShowCounter() override {
        if (window_)
            window_->removeEventFilter(this);
    }
    ShowCounter(const ShowCounter&) = delete;
    ShowCounter& operator=(const ShowCounter&) = delete;

    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shows;
        // False lets the event go on to the window, so counting does not change how the window
        // behaves.
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

// Each test function, and each data row, gets its own forms and its own empty directory, so
// neither files nor field texts carry over from one fault to the next.
class FaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApplicationForms> forms_;
    std::unique_ptr<QTemporaryDir> workDir_;
    QString startDir_;

    // The program is still there and takes input: its window is shown, enabled and active.
    static bool CalculatorCarriesOn() {
        // A modal window left open would keep input from the calculator, so the three other
        // windows and the error box must be gone as well. WaitActive allows for activation
        // arriving a little after the last window closes.
        return FormCentr->isVisible() && FormCentr->isEnabled() && WaitActive(FormCentr) &&
               !NSOForm->isVisible() && !FormCent2->isVisible() && !FormAbout->isVisible() &&
               !VisibleErrorBox();
    }

private slots:
    void init() {
        // Remembered before the move, because cleanup has to return here before the temporary
        // directory is deleted.
        startDir_ = QDir::currentPath();
        workDir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(workDir_->isValid());
        // Done before the calculator opens, so it runs in the empty directory from the start. With
        // nothing written there, the pictures and the manual are missing by default.
        QVERIFY(QDir::setCurrent(workDir_->path()));
        QVERIFY(OpenCalculator(forms_));
    }

    void cleanup() {
        // The forms go first, while the locale and directory they worked with are still in place.
        // The directory goes last, after the process has left it, since Windows does not remove a
        // directory that is a process's current one.
        forms_.reset();
        // The locale outlives the forms: without this reset, the Arabic decimal sign of
        // separatorChangedBetweenRuns would reach the tests after it.
        UseLocale(QLocale::c());
        QDir::setCurrent(startDir_);
        workDir_.reset();
    }

    void damagedPicture_data() {
        // Button3 depends on the variant: 0 asks for ctnr-1.jpg, 1 for ctnr-3.jpg. Button4 to
        // Button7 ask for poz1.jpg to poz4.jpg, so button, variant and file in a row have to match
        // or the damage lands on a file that is not requested.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("damageIndex");
        QTest::newRow("ctnr-1.jpg missing")
            << "Button3" << 0 << "ctnr-1.jpg" << static_cast<int>(Damage::Missing);
        QTest::newRow("ctnr-3.jpg missing")
            << "Button3" << 1 << "ctnr-3.jpg" << static_cast<int>(Damage::Missing);
        QTest::newRow("poz1.jpg missing")
            << "Button4" << 1 << "poz1.jpg" << static_cast<int>(Damage::Missing);
        QTest::newRow("poz2.jpg missing")
            << "Button5" << 1 << "poz2.jpg" << static_cast<int>(Damage::Missing);
        QTest::newRow("poz3.jpg missing")
            << "Button6" << 1 << "poz3.jpg" << static_cast<int>(Damage::Missing);
        QTest::newRow("poz4.jpg missing")
            << "Button7" << 1 << "poz4.jpg" << static_cast<int>(Damage::Missing);
        QTest::newRow("poz1.jpg is a directory")
            << "Button4" << 1 << "poz1.jpg" << static_cast<int>(Damage::Directory);
        QTest::newRow("poz2.jpg unreadable")
            << "Button5" << 1 << "poz2.jpg" << static_cast<int>(Damage::Unreadable);
        QTest::newRow("poz2.jpg empty") << "Button5" << 1 << "poz2.jpg" << static_cast<int>(Damage::Empty);
        QTest::newRow("poz3.jpg cut in its header")
            << "Button6" << 1 << "poz3.jpg" << static_cast<int>(Damage::TruncatedHeader);
        QTest::newRow("poz4.jpg is text")
            << "Button7" << 1 << "poz4.jpg" << static_cast<int>(Damage::NotAPicture);
        QTest::newRow("ctnr-1.jpg is a PNG")
            << "Button3" << 0 << "ctnr-1.jpg" << static_cast<int>(Damage::PngNamedJpg);
    }
    void damagedPicture() {
        QFETCH(QString, button);
        QFETCH(int, variant);
        QFETCH(QString, file);
        QFETCH(int, damageIndex);
        const auto damage = static_cast<Damage>(damageIndex);
        // Where permissions cannot stop the test from reading, the picture would simply decode and
        // the row would prove nothing, so it is skipped with the reason.
        if (damage == Damage::Unreadable && NoUnreadableFile())
            QSKIP(NoUnreadableFile());

        switch (damage) {
        case Damage::Missing:
            break;
        case Damage::Empty:
            QVERIFY(WriteFile(file, {}));
            break;
        case Damage::TruncatedHeader:
            // The first 20 bytes still begin like a JPEG but end before the picture's dimensions,
            // so the decoder fails in the header. A cut further on behaves differently: see
            // aPictureCutInItsDataShowsWhatDecodes.
            QVERIFY(WriteFile(file, JpegPicture().left(20)));
            break;
        case Damage::NotAPicture:
            QVERIFY(WriteFile(file, "Just a few words, saved under a picture's name.\n"));
            break;
        case Damage::PngNamedJpg:
            QVERIFY(WriteFile(file, PngPicture()));
            break;
        case Damage::Directory:
            QVERIFY(QDir().mkdir(file));
            break;
        case Damage::Unreadable:
            QVERIFY(WriteFile(file, JpegPicture()));
            // Write permission alone leaves the file present but unreadable, so opening it fails
            // although it exists.
            QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
            break;
        }
        // Decides which message is expected: one naming the file when it cannot be opened, the
        // decoder's own when its content is bad.
        const bool unopenable =
            damage == Damage::Missing || damage == Damage::Directory || damage == Damage::Unreadable;
        QString decoderMessage;
        if (!unopenable) {
            // The expected decoder text comes from Qt itself, because its wording may differ
            // between Qt versions. Detection by content is switched off; with it on, the PNG named
            // .jpg would decode and there would be no error to compare.
            QImageReader reader(file, "jpeg");
            reader.setDecideFormatFromContent(false);
            QVERIFY(reader.read().isNull());
            decoderMessage = reader.errorString();
            // An empty message would be contained in whatever text the box shows, so the
            // comparison below would pass without checking anything.
            QVERIFY(!decoderMessage.isEmpty());
        }

        // The field texts are a deliberate mix, some of them not numbers, because a picture
        // request must leave them alone whether or not they are valid. Edit13 is a result and is
        // set last, since a changed input resets the results.
        FormCentr->SetRadioGroup1ItemIndex(variant);
        TypeInto(FormCentr->Edit1, QStringLiteral("123.5"));
        TypeInto(FormCentr->Edit5, QStringLiteral("1,5"));
        FormCentr->Edit9->setText(QStringLiteral("typed"));
        FormCentr->Edit13->setText(QStringLiteral("-0.07"));
        const QStringList before = Texts(AllFields());
        const QSize hintSize = FormCent2->size();
        // The cache key identifies the picture's data without comparing pixels: the same key
        // afterwards means that the hint window still holds the same picture.
        const qint64 hintPicture = FormCent2->Image1->Picture().cacheKey();

        const ShowCounter hintShows(FormCent2);
        QString text;
        ModalScript script;
        // The answer to the box is arranged before the click, because the click returns only after
        // the box has been closed. Done() then tells whether the expected box came.
        script.ExpectErrorBox(&text);
        QTest::mouseClick(FormCentr->findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY2(script.Done(), script.Report());

        if (unopenable) {
            QCOMPARE(text, QStringLiteral("Cannot open file %1.").arg(file));
        } else {
            // Only the decoder's words are looked for, so the box may say more around them. The
            // next check makes sure that a file that did open is not reported as one that did not.
            QVERIFY2(text.contains(decoderMessage), qPrintable(text));
            QVERIFY2(!text.startsWith(QStringLiteral("Cannot open file")), qPrintable(text));
        }
        // The size and picture checks would miss a window that was shown and closed again
        // unchanged, so the count has to be zero as well.
        QCOMPARE(hintShows.shows, 0);
        QCOMPARE(FormCent2->size(), hintSize);
        QCOMPARE(FormCent2->Image1->Picture().cacheKey(), hintPicture);
        QVERIFY(CalculatorCarriesOn());
        QCOMPARE(Texts(AllFields()), before);
        QCOMPARE(FormCentr->RadioGroup1ItemIndex(), variant);
    }

    // A failed request leaves the hint window as the last good one left it; the next good one shows
    // its own picture at its own size.
    void aFailedPictureKeepsTheShownOne() {
        // Three files for four requests: poz1.jpg and ctnr-3.jpg are good, poz2.jpg is text, and
        // poz3.jpg is left out so that Button6 finds nothing.
        QVERIFY(WriteFile(QStringLiteral("poz1.jpg"), JpegPicture()));
        QVERIFY(WriteFile(QStringLiteral("poz2.jpg"), "not a picture"));
        QVERIFY(WriteFile(QStringLiteral("ctnr-3.jpg"), JpegPicture()));

        auto closeHint = [](QWidget* window) {
            PressKey(window, Qt::Key_F10);
        };
        {
            ModalScript script;
            script.When(FormCent2, closeHint);
            QTest::mouseClick(FormCentr->Button4, Qt::LeftButton);
            QVERIFY2(script.Done(), script.Report());
        }
        QCOMPARE(FormCent2->OuterSize(), QSize(694, 462));
        const qint64 shown = FormCent2->Image1->Picture().cacheKey();
        // Without this, the key comparisons below could pass on an empty picture that stayed
        // empty.
        QVERIFY(!FormCent2->Image1->Picture().isNull());

        // Both kinds of failure run one after the other, each checked against the first good
        // picture, so damage done by the first failure would show before the second.
        for (QPushButton* button : {FormCentr->Button5, FormCentr->Button6}) { // not a picture, missing
            QString text;
            ModalScript script;
            script.ExpectErrorBox(&text);
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY2(script.Done(), script.Report());
            QCOMPARE(FormCent2->Image1->Picture().cacheKey(), shown);
            QCOMPARE(FormCent2->OuterSize(), QSize(694, 462));
        }
        QVERIFY(CalculatorCarriesOn());

        ModalScript script;
        QSize sizeShown;
        // The size is read while the window is open, then the window is closed. Button3 gets
        // ctnr-3.jpg here only because the calculator opens with variant 1.
        script.When(FormCent2, [&sizeShown, closeHint](QWidget* window) {
            sizeShown = FormCent2->OuterSize();
            closeHint(window);
        });
        QTest::mouseClick(FormCentr->Button3, Qt::LeftButton);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(sizeShown, QSize(926, 677));
        // A changed key proves that the new picture replaced the old one, not merely that the
        // window was resized around it.
        QVERIFY(FormCent2->Image1->Picture().cacheKey() != shown);
        QVERIFY(CalculatorCarriesOn());
    }

    // A picture cut in its data still decodes, the rest of it left blank: the window shows what there is,
    // at the requested size.
    void aPictureCutInItsDataShowsWhatDecodes() {
        const QByteArray whole = JpegPicture();
        // Two thirds of the file keep the header with its dimensions and part of the picture data.
        // The decoder therefore knows the full 96 by 64 and can deliver it, unlike the 20-byte
        // cut, which is an error.
        QVERIFY(WriteFile(QStringLiteral("poz3.jpg"), whole.left(whole.size() * 2 / 3)));
        TypeInto(FormCentr->Edit8, QStringLiteral("-0.10"));
        const QStringList before = Texts(AllFields());

        QSize shownSize;
        QSize pictureSize;
        ModalScript script;
        script.When(FormCent2, [&](QWidget* window) {
            shownSize = FormCent2->OuterSize();
            pictureSize = FormCent2->Image1->Picture().size();
            PressKey(window, Qt::Key_F10);
        });
        QTest::mouseClick(FormCentr->Button6, Qt::LeftButton);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(shownSize, QSize(694, 462));
        QCOMPARE(pictureSize, QSize(96, 64));
        QVERIFY(CalculatorCarriesOn());
        QCOMPARE(Texts(AllFields()), before);
    }

    void missingManual_data() {
        // With both flags false nothing is created and the manual is plainly absent. The other
        // rows put something of that name there which cannot be read as a file.
        QTest::addColumn<bool>("directory");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("no file") << false << false;
        QTest::newRow("a directory of its name") << true << false;
        QTest::newRow("unreadable") << false << true;
    }
    void missingManual() {
        QFETCH(bool, directory);
        QFETCH(bool, unreadable);
        if (unreadable && NoUnreadableFile())
            QSKIP(NoUnreadableFile());
        if (directory)
            QVERIFY(QDir().mkdir(kManual));
        if (unreadable) {
            QVERIFY(WriteFile(kManual, "%PDF-1.4\n"));
            QVERIFY(QFile::setPermissions(kManual, QFileDevice::WriteOwner));
        }
        // The default opener hands a readable file to the desktop's viewer: never let one through here.
        QVERIFY(!QFileInfo(kManual).isFile() || !QFileInfo(kManual).isReadable());

        SetFields(WorkedExampleTexts(), QStringLiteral("0.14"));
        const QStringList before = Texts(AllFields());
        QString shown;
        ModalScript script;
        // The steps stand in the order in which the windows come to the front: F1 in the about
        // window asks for the manual, the message covers it, and once the message is closed the
        // about window needs its own F10. The label is read before Escape closes the message.
        script.When(FormAbout, [](QWidget* window) { PressKey(window, Qt::Key_F1); })
            .When(NSOForm,
                  [&shown](QWidget* window) {
                      shown = NSOForm->Label1->text();
                      PressKey(window, Qt::Key_Escape);
                  })
            .When(FormAbout, [](QWidget* window) { PressKey(window, Qt::Key_F10); });
        // This one key press returns only after the whole chain of windows has closed, so the
        // captured text can be checked straight afterwards.
        PressKey(FormCentr, Qt::Key_F1);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(shown, kManualMissing);
        QVERIFY(CalculatorCarriesOn());
        QCOMPARE(Texts(AllFields()), before);
    }

    // The message window is already open beneath the about window when the manual turns out missing:
    // it takes the new text, and its second showing goes to the error box.
    void missingManualOverAMessage() {
        // The unreadable R makes F9 open the message window, which is what has to lie underneath
        // when the manual is requested.
        SetFields(WorkedExampleTexts({{"R", "x"}}));
        const QStringList before = Texts(AllFields());
        QString boxText;
        QString underneath;
        ModalScript script;
        script.When(NSOForm, [](QWidget* window) { PressKey(window, Qt::Key_F1); })
            .When(FormAbout, [](QWidget* window) { PressKey(window, Qt::Key_F1); })
            .ExpectErrorBox(&boxText)
            .When(FormAbout, [](QWidget* window) { PressKey(window, Qt::Key_F10); })
            .When(NSOForm, [&underneath](QWidget* window) {
                // Read when the message window is in front again: it now holds the manual's text
                // instead of the message about R, so the text was replaced even though the second
                // showing failed.
                underneath = NSOForm->Label1->text();
                PressKey(window, Qt::Key_Escape);
            });
        PressKey(FormCentr, Qt::Key_F9);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(boxText, QStringLiteral("Cannot make a visible window modal."));
        QCOMPARE(underneath, kManualMissing);
        QVERIFY(CalculatorCarriesOn());
        QCOMPARE(Texts(AllFields()), before);
    }

    // The user changes the decimal symbol between two runs: what was typed for the old one is now
    // reported field by field and kept; typed anew, it reads with the new one.
    void separatorChangedBetweenRuns_data() {
        QTest::addColumn<QLocale>("first");
        QTest::addColumn<QLocale>("second");
        QTest::addColumn<QString>("was");
        QTest::addColumn<QString>("now");
        const QLocale point = QLocale::c();
        const QLocale comma(QLocale::Russian, QLocale::Russia);
        const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
        QTest::newRow("comma, then point") << comma << point << ","
                                           << ".";
        QTest::newRow("point, then comma") << point << comma << "."
                                           << ",";
        QTest::newRow("point, then the Arabic decimal sign")
            << point << arabic << "." << QString(QChar(0x066B));
    }
    void separatorChangedBetweenRuns() {
        QFETCH(QLocale, first);
        QFETCH(QLocale, second);
        QFETCH(QString, was);
        QFETCH(QString, now);
        // Checks the row's assumption first: if Qt's data for a locale used another decimal sign,
        // the test would stop here, not fail later in a way that is hard to read.
        QCOMPARE(first.decimalPoint(), was);
        QCOMPARE(second.decimalPoint(), now);
        // Only the separator changes, so "0.10" becomes "0,10" while whole numbers such as "100"
        // stay as they are and read the same under both locales.
        const auto inputs = [](const QString& separator) {
            QStringList texts = WorkedExampleTexts();
            texts.replaceInStrings(QStringLiteral("."), separator);
            return texts;
        };
        const auto results = [](const QString& separator) {
            return QStringList{"0.14", "0.22", "0.00", "0.00"}.replaceInStrings(QStringLiteral("."),
                                                                                separator);
        };

        UseLocale(first);
        SetFields(inputs(was), kNoValue);
        QCOMPARE(RunAndCollectMessages(0), QStringList());
        QCOMPARE(Results(), results(was));

        UseLocale(second);
        // Taken after the first run, so it includes that run's results: the rejected second run
        // must keep them, still written with the old separator.
        const QStringList typed = Texts(AllFields());
        // R1, A1 and R3 are the worked example's only inputs with a decimal part, hence three
        // messages and not eleven.
        QCOMPARE(RunAndCollectMessages(3),
                 (QStringList{FieldMessage("R1"), FieldMessage("A1"), FieldMessage("R3")}));
        QCOMPARE(Texts(AllFields()), typed);
        QVERIFY(CalculatorCarriesOn());

        // The new text is built from the field's old text before TypeInto is entered; inside it,
        // the click empties the field and the old text is gone.
        for (QLineEdit* field : {FormCentr->Edit4, FormCentr->Edit5, FormCentr->Edit8})
            TypeInto(field, field->text().replace(was, now));
        QCOMPARE(RunAndCollectMessages(0), QStringList());
        QCOMPARE(Results(), results(now));
        QCOMPARE(Texts(InputFields()), inputs(now));
    }

    // Numbers at the edges of the double range typed into the window: each ends in results or in the
    // fields' messages, and the fields keep them. Faults of the computation: CalculatorTest.
    void extremeValues_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList unchanged(4, QStringLiteral("was"));
        // Fills the six inputs these rows vary and sets R2, A2, A3, R4 and A4 to "0". The expected
        // results under variant 1 fit (R1 - R3) / 2 + A1 * L / (2 * R), with L1 for the first and
        // L2 for the second.
        auto values = [](const char* l1, const char* l2, const char* r, const char* r1, const char* a1,
                         const char* r3) {
            return QStringList{l1, l2, r, r1, a1, "0", "0", r3, "0", "0", "0"};
        };
        // 1e308 - (-1e308) is 2e308, above the largest double of about 1.8e308, while half of it
        // is 1e308 again. Subtracting before halving would give infinity, so the row demands a
        // result that avoids this.
        QTest::newRow("1e308 apart: the difference leaves the double range, the half does not")
            << 1 << values("1", "1", "1", "1e308", "0", "-1e308")
            << QStringList{"1E308", "1E308", "0.00", "0.00"} << none;
        // The input has 17 significant digits, the result 15: 1.7976931348623157 is rounded to
        // 1.79769313486232.
        QTest::newRow("the largest double")
            << 1 << values("1", "1", "1", "1.7976931348623157e308", "0", "-1.7976931348623157e308")
            << QStringList{"1.79769313486232E308", "1.79769313486232E308", "0.00", "0.00"} << none;
        // Variant 0 turns the sign of this reading: the half difference is 1e18 and the expected
        // result is -1E18.
        QTest::newRow("10^18 written in the general form")
            << 0 << values("1", "1", "1", "1e18", "0", "-1e18")
            << QStringList{"-1E18", "-1E18", "0.00", "0.00"} << none;
        QTest::newRow("denormal readings vanish")
            << 1 << values("100", "300", "50", "4.9e-324", "4.9e-324", "-4.9e-324")
            << QStringList{"0.00", "0.00", "0.00", "0.00"} << none;
        // The quotients are ordinary numbers although their parts are not: L1 / R is 1 and L2 / R
        // is 2, so 0.04 * 1 / 2 gives 0.02 and 0.04 * 2 / 2 gives 0.04.
        QTest::newRow("denormal lengths over a denormal radius")
            << 1 << values("4.9e-324", "1e-323", "4.9e-324", "0", "0.04", "0")
            << QStringList{"0.02", "0.04", "0.00", "0.00"} << none;
        QTest::newRow("negative zero everywhere but R")
            << 0 << QStringList{"-0", "-0", "1", "-0", "-0", "-0", "-0", "-0", "-0", "-0", "-0"}
            << QStringList{"0.00", "0.00", "0.00", "0.00"} << none;
        // Half of -0.004 is -0.002, which rounds to zero at two decimals; the text must not keep
        // the minus as "-0.00".
        QTest::newRow("tiny negative results are written without a minus")
            << 1 << values("1", "1", "1", "-0.004", "0", "0") << QStringList{"0.00", "0.00", "0.00", "0.00"}
            << none;
        QTest::newRow("beyond the range in two fields")
            << 1 << values("100", "300", "50", "1e309", "-1.8e308", "0") << unchanged
            << QStringList{FieldMessage("R1"), FieldMessage("A1")};
        // The long exponent is only padded with zeros: 1e0000000000001 is 10 and is accepted.
        // 1e5000 looks harmless but lies beyond the double range, so only L2 is reported.
        QTest::newRow("an exponent too long and one that is not")
            << 1 << values("1e0000000000001", "1e5000", "50", "0", "0", "0") << unchanged
            << QStringList{FieldMessage("L2")};
    }
    void extremeValues() {
        QFETCH(int, variant);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, results);
        QFETCH(QStringList, messages);
        FormCentr->SetRadioGroup1ItemIndex(variant);
        SetFields(inputs);
        // The row's number of messages is handed over, so a run is expected to open exactly that
        // many message windows, none for a row that computes.
        QCOMPARE(RunAndCollectMessages(static_cast<int>(messages.size())), messages);
        QCOMPARE(Results(), results);
        QCOMPARE(Texts(InputFields()), inputs);
        QVERIFY(CalculatorCarriesOn());
        // A result wider than its field shows its start, its sign and first digits, not its end.
        for (QLineEdit* field : ResultFields()) {
            if (field->fontMetrics().horizontalAdvance(field->text()) <= field->width())
                continue;
            field->repaint(); // the field scrolls to its cursor when it is drawn
            // The cursor's place tells which end of a long text is in view: in the left quarter
            // the start is visible, while a cursor left at the end of the text would have scrolled
            // the first digits away.
            const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            QVERIFY2(cursor.left() < field->width() / 4, qPrintable(field->objectName()));
        }
    }

    // A megabyte pasted into a field: read or reported like any other text, without a hang, and kept in
    // full.
    void pastedMegabyte_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("results");
        // Counted in characters, 1048576 of them. The Cyrillic row takes half as many, because
        // each of its letters needs two bytes.
        constexpr int kMegabyte = 1 << 20;
        const QStringList unchanged(4, QStringLiteral("was"));
        const QStringList example{"0.14", "0.22", "0.00", "0.00"};
        QTest::newRow("digits: beyond the range")
            << 3 << QString(kMegabyte, u'7') << QStringList{FieldMessage("R1")} << unchanged;
        QTest::newRow("letters") << 4 << QString(kMegabyte, u'x') << QStringList{FieldMessage("A1")}
                                 << unchanged;
        QTest::newRow("Cyrillic text")
            << 0 << QString(kMegabyte / 2, u'ж') << QStringList{FieldMessage("L1")} << unchanged;
        // With R1 read as 0 and R3 at -0.10 the half difference drops from 0.10 to 0.05, so the
        // results are 0.05 + 0.04 = 0.09 and 0.05 + 0.12 = 0.17.
        QTest::newRow("zeros read as 0")
            << 3 << QString(kMegabyte, u'0') << QStringList() << QStringList{"0.09", "0.17", "0.00", "0.00"};
        QTest::newRow("blanks around a number")
            << 4 << QString(1000, u' ') + QStringLiteral("0.04") + QString(kMegabyte, u' ') << QStringList()
            << example;
        // The final 1 stands a million places behind the point and cannot change the double that
        // is read, so the worked example's results come out; the text itself must still be kept to
        // its last digit.
        QTest::newRow("a megabyte of decimals")
            << 4 << QStringLiteral("0.04") + QString(kMegabyte, u'0') + u'1' << QStringList() << example;
        // Only a field that keeps the whole paste sees the blank far behind the number.
        QTest::newRow("a blank inside, past the first 32767 characters")
            << 4 << QStringLiteral("0.04") + QString(kMegabyte / 2, u'0') + QStringLiteral(" 1")
            << QStringList{FieldMessage("A1")} << unchanged;
    }
    void pastedMegabyte() {
        QFETCH(int, field);
        QFETCH(QString, pasted);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, results);
        SetFields(WorkedExampleTexts());
        QLineEdit* target = InputFields()[field];
        QGuiApplication::clipboard()->setText(pasted);
        QTest::mouseClick(target, Qt::LeftButton);
        // The click has emptied the field, so what it holds after the paste comes from the
        // clipboard alone and can be compared with it in full.
        QCOMPARE(target->text(), QString());
        PressKey(FormCentr, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!target->text().isEmpty());
        QCOMPARE(Results(), QStringList(4, kNoValue)); // pasting is a change
        // The paste has just reset the results, so the filler is put in again after it; otherwise
        // the rows that expect "was" could not show that a rejected run left the results alone.
        for (QLineEdit* result : {FormCentr->Edit12, FormCentr->Edit13, FormCentr->Edit14, FormCentr->Edit15})
            result->setText(QStringLiteral("was"));

        QCOMPARE(RunAndCollectMessages(static_cast<int>(messages.size())), messages);
        QCOMPARE(Results(), results);
        QVERIFY(CalculatorCarriesOn());

        // Lengths are compared first, so a shortened paste is reported as two numbers.
        QCOMPARE(target->text().size(), pasted.size());
        if (target->text().size() == pasted.size())
            QVERIFY(target->text() == pasted); // QCOMPARE would print a megabyte
    }

    // A value copied from a spreadsheet cell comes with a line break: the field keeps the first line, the
    // value the user sees, whichever way it is pasted.
    void pastedWithALineBreak_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("byMenuKey"); // Shift+Insert instead of Ctrl+V
        QTest::newRow("a cell: trailing LF") << "0.04\n"
                                             << "0.04" << false;
        QTest::newRow("a cell from Windows: trailing CR LF") << "0.04\r\n"
                                                             << "0.04" << false;
        QTest::newRow("two cells of a column") << "0.04\n0.05\n"
                                               << "0.04" << true;
        // The first line is empty here, so nothing is kept and A1 is afterwards reported like any
        // field left blank.
        QTest::newRow("a line break first") << "\n0.04"
                                            << "" << false;
        QTest::newRow("Unicode line separator") << QStringLiteral("0.04\u2028") << "0.04" << true;
    }
    void pastedWithALineBreak() {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(bool, byMenuKey);
        // The worked example written out. A1 is 0.04 already, but the click empties it, so the
        // results depend on what the paste brings back.
        SetFields({"100", "300", "50", "0.10", "0.04", "0", "0", "-0.10", "0", "0", "0"});
        QLineEdit* const a1 = InputFields()[4];
        QGuiApplication::clipboard()->setText(pasted);
        QTest::mouseClick(a1, Qt::LeftButton);
        if (byMenuKey)
            PressKey(FormCentr, Qt::Key_Insert, Qt::ShiftModifier);
        else
            PressKey(FormCentr, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(a1->text(), kept);
        // An empty field is not read as 0: it costs one message and leaves no results to compare,
        // which is why the results are checked only when something was kept.
        const QStringList messages = kept.isEmpty() ? QStringList{FieldMessage("A1")} : QStringList();
        QCOMPARE(RunAndCollectMessages(static_cast<int>(messages.size())), messages);
        if (!kept.isEmpty())
            QCOMPARE(Results(), (QStringList{"0.14", "0.22", "0.00", "0.00"}));
    }

    // Eleven fields, each typed wrong in its own way: eleven messages in reading order, each closed in
    // another way, and afterwards every field as it was typed.
    void elevenBadFieldsInARow() {
        // Wrong under the C locale that init leaves in force: a comma as separator, nothing at
        // all, a lone sign, an exponent without digits, a blank inside, two numbers out of range,
        // words, two points, a blank after the sign, and hexadecimal.
        const QStringList typed{"1,5", "", "-", "e5", "1 5", "1e5000", "1e309", "н/д", "1..5", "+ 1", "0x10"};
        const auto fields = InputFields();
        for (int i = 0; i < 11; ++i)
            TypeInto(fields[i], typed[i]);
        FormCentr->Edit14->setText(QStringLiteral("user's"));
        const QStringList before = Texts(AllFields());
        // Confirms that the typing arrived unchanged, so the messages below answer the intended
        // texts and not something the field altered.
        QCOMPARE(Texts(InputFields()), typed);

        using Close = std::function<void(QWidget*)>;
        // Seven ways to close the window for eleven messages: the index is taken modulo 7, so the
        // eighth to eleventh start over with Escape, Insert, F10 and Return.
        const std::vector<Close> closers{
            [](QWidget* w) { PressKey(w, Qt::Key_Escape); },
            [](QWidget* w) { PressKey(w, Qt::Key_Insert); },
            [](QWidget* w) { PressKey(w, Qt::Key_F10); },
            [](QWidget* w) { PressKey(w, Qt::Key_Return); },
            [](QWidget* w) { PressKey(w, Qt::Key_Enter); },
            [](QWidget*) { QTest::mouseClick(NSOForm->Button1, Qt::LeftButton); },
            [](QWidget* w) { w->close(); },
        };
        QStringList seen;
        ModalScript script;
        // Each step keeps its own copy of the closer, because the steps run later, during the F9
        // press, when the loop is over. The message is read before the window is closed.
        for (int i = 0; i < 11; ++i)
            script.When(NSOForm, [&seen, close = closers[i % closers.size()]](QWidget* window) {
                seen << NSOForm->Label1->text();
                close(window);
            });
        // One key press runs through all eleven messages: closing one, in whichever way, must lead
        // on to the next and not break off the check.
        PressKey(FormCentr, Qt::Key_F9);
        QVERIFY2(script.Done(), script.Report());
        QStringList expected;
        for (const QString& name : kFieldNames)
            expected << FieldMessage(name);
        QCOMPARE(seen, expected);
        QVERIFY(CalculatorCarriesOn());
        QCOMPARE(Texts(AllFields()), before);
        // Edit11 is both the last field typed into and the last one reported, and it must have the
        // focus again once the final message is closed.
        QCOMPARE(QApplication::focusWidget(), FormCentr->Edit11);
    }
};

// Supplies the program's entry point for this class. The moc file follows because a Q_OBJECT class
// defined in a source file needs its generated code included there.
CENTROVKA_GUI_TEST_MAIN(FaultsTest)
#include "FaultsTest.moc"
