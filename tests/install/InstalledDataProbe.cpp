// Stands in for the installed program: the install test copies it over the program and starts it through
// the installed launcher from another folder. It opens the program's own windows and asks for every hint
// picture and for the manual the way the program does, so they must resolve in the working directory the
// launcher chose.
#include "tests/gui/CalculatorFields.h"
#include "tests/gui/GuiTest.h"

#include "app/ApplicationForms.h"
#include "calc/UnitCentr.h"
#include "forms/Image.h"
#include "windows/UnitAbout.h"
#include "windows/UnitCnt2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>

#include <cstdio>
#include <memory>

using namespace guitest;

class InstalledDataProbe : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(OpenCalculator(forms_)); }

    void cleanup() { forms_.reset(); }

    void hintPicture_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("file");
        QTest::newRow("set-up, variant 1") << "Button3" << 0 << "ctnr-1.jpg";
        QTest::newRow("set-up, variant 2") << "Button3" << 1 << "ctnr-3.jpg";
        for (int position = 1; position <= 4; ++position)
            QTest::newRow(qPrintable(QStringLiteral("position %1").arg(position)))
                << QStringLiteral("Button%1").arg(position + 3) << 0
                << QStringLiteral("poz%1.jpg").arg(position);
    }

    // A picture that does not resolve would bring up the error box instead of the hint window.
    void hintPicture() {
        QFETCH(QString, button);
        QFETCH(int, variant);
        QFETCH(QString, file);

        FormCentr->SetRadioGroup1ItemIndex(variant);
        QImage shown;
        ModalScript script;
        script.When(FormCent2, [&shown](QWidget* window) {
            shown = FormCent2->Image1->Picture().toImage();
            PressKey(window, Qt::Key_F10);
        });
        QTest::mouseClick(FormCentr->findChild<QPushButton*>(button), Qt::LeftButton);
        QVERIFY2(script.Done(), script.Report());

        const QImage onDisk(file);
        QVERIFY2(!onDisk.isNull(), qPrintable(QFileInfo(file).absoluteFilePath()));
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), onDisk.convertToFormat(QImage::Format_RGB32));
    }

    // The about window's F1 hands the manual's name to the opener; here it is only recorded, so no viewer
    // starts.
    void manual() {
        QString requested;
        FormAbout->SetDocumentOpener(
            [&requested](const QString& fileName, const std::function<void()>&) { requested = fileName; });
        ModalScript script;
        script.When(FormAbout, [](QWidget* window) {
            PressKey(window, Qt::Key_F1);
            PressKey(window, Qt::Key_F10);
        });
        PressKey(FormCentr, Qt::Key_F1);
        QVERIFY2(script.Done(), script.Report());

        QVERIFY(!requested.isEmpty());
        QFile manual(requested);
        QVERIFY2(QFileInfo(manual).isFile() && manual.open(QIODevice::ReadOnly),
                 qPrintable(QFileInfo(manual).absoluteFilePath()));
        QCOMPARE(manual.read(5), QByteArray("%PDF-"));
    }

private:
    std::unique_ptr<ApplicationForms> forms_;
};

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::TApplication application(argc, argv);
    // The install test compares this with the installed data folder.
    std::printf("working folder: %s\n", qPrintable(QDir::currentPath()));
    std::fflush(stdout);
    InstalledDataProbe probe;
    return QTest::qExec(&probe, argc, argv);
}

#include "InstalledDataProbe.moc"
