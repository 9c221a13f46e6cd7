// The desktop's document opener on its own: what it hands the desktop, when a refusal is reported, and
// that a viewer outlives the program. A stand-in xdg-open on the PATH plays the desktop.
#include "GuiTest.h"

#include "forms/DocumentOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <signal.h>
#include <unistd.h>

using namespace guitest;

namespace {

const QString kDocument = QStringLiteral("Ondrix_manual.pdf");

// Stands in for the desktop's URL opener: notes every document it is asked to show.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

} // namespace

class DocumentOpenerTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString previousDir_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        previousDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(previousDir_); }

    void theDesktopOpener_data() {
        QTest::addColumn<QString>("xdgOpen"); // the opener's behaviour; empty: there is no xdg-open
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a viewer takes it") << "exit 0" << true << false;
        QTest::newRow("no viewer for the type") << "exit 3" << true << true;
        QTest::newRow("the opener fails") << "exit 4" << true << true;
        // However long the opener takes, its answer counts, not the time it took.
        QTest::newRow("the refusal comes after 3 s") << "sleep 3; exit 3" << true << true;
        QTest::newRow("a viewer takes it after 3 s") << "sleep 3; exit 0" << true << false;
        QTest::newRow("the viewer runs inside the opener") << "exec sleep 30" << true << false;
        QTest::newRow("missing: nothing is started") << "exit 0" << false << true;
        QTest::newRow("no xdg-open: Qt's desktop services") << "" << true << false;
        QTest::newRow("no xdg-open, missing") << "" << false << true;
    }
    void theDesktopOpener() {
        QFETCH(QString, xdgOpen);
        QFETCH(bool, present);
        QFETCH(bool, refused);
        // A stand-in xdg-open notes the document it is given and the process that runs it, then behaves
        // as the row says; Qt's desktop services are caught by a URL handler, so no viewer ever starts.
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString handedFile = bin.filePath(QStringLiteral("handed"));
        const QString pidFile = bin.filePath(QStringLiteral("pid"));
        if (!xdgOpen.isEmpty()) {
            QFile opener(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(opener.open(QIODevice::WriteOnly));
            opener.write(QStringLiteral("#!/bin/sh\necho $$ > '%1.tmp' && mv '%1.tmp' '%1'\n"
                                        "echo \"$1\" > '%2'\n%3\n")
                             .arg(pidFile, handedFile, xdgOpen)
                             .toUtf8());
            opener.close();
            QVERIFY(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner));
        }
        if (present) {
            QFile manual(kDocument);
            QVERIFY(manual.open(QIODevice::WriteOnly));
            manual.write("%PDF-1.4\n");
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + (xdgOpen.isEmpty() ? QByteArray() : ":" + path));
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
        int refusals = 0;
        const QPointer<QProcess> verdict = forms::OpenDocument(kDocument, [&refusals] { ++refusals; });
        // The desktop's answer never comes inside the call: the program does not wait for it.
        const int refusalsAtOnce = refusals;
        const bool viewerInside = xdgOpen.startsWith(QStringLiteral("exec sleep"));
        if (viewerInside) {
            // Still running after a while is no answer either way: nothing is reported while it runs.
            QTest::qWait(1500);
            QVERIFY(verdict);
            QCOMPARE(verdict->state(), QProcess::Running);
        } else {
            QVERIFY(
                QTest::qWaitFor([&] { return !verdict || verdict->state() == QProcess::NotRunning; }, 10000));
            QTest::qWait(50); // the answer is taken from the event loop
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("PATH", path);
        QFile::remove(kDocument);

        QString handed;
        if (QFile file(handedFile); file.open(QIODevice::ReadOnly))
            handed = QString::fromLocal8Bit(file.readAll()).trimmed();
        for (const QUrl& url : recorder.opened)
            handed += url.toLocalFile();
        QCOMPARE(refusals, refused ? 1 : 0);
        if (present && !xdgOpen.isEmpty())
            QCOMPARE(refusalsAtOnce, 0);
        QCOMPARE(handed, present ? QDir(dir_.path()).absoluteFilePath(kDocument) : QString());

        // A viewer that runs inside xdg-open is no process of the program's, nor of its session: it goes
        // on when the program ends.
        if (viewerInside) {
            verdict->disconnect(); // its end here is the test's doing, no answer of the desktop's
            QFile pid(pidFile);
            QVERIFY(pid.open(QIODevice::ReadOnly));
            const pid_t viewer = pid.readAll().trimmed().toInt();
            QVERIFY(viewer > 0);
            QVERIFY(getsid(viewer) != getsid(0));
            QVERIFY(getpgid(viewer) != getpgid(0));
            kill(viewer, SIGTERM);
        }
    }
};

CENTROVKA_GUI_TEST_MAIN(DocumentOpenerTest)
#include "DocumentOpenerTest.moc"
