// The document opener on Windows: the shell's "open" on the document, a refusal when the shell refuses.
// A file type registered for the test plays the viewer: its "open" command copies the document
// it is handed, so the copy tells what was handed; the type's key is removed again afterwards.
#include "GuiTest.h"
#include "ScratchFolder.h"

#include "forms/DocumentOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace guitest;

namespace {

const QString kType = QStringLiteral(".centrovkatest");
const QString kProgId = QStringLiteral("Centrovka.TestDocument");
const QByteArray kContent = "%PDF-1.4 handed to the shell\n";

// Windows takes a user's file types before the machine's; wine reads only the machine's, and lets any
// user write them (on Windows that takes an administrator, so there it may fail and need not succeed).
const QStringList kClasses{QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"),
                           QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Classes")};

void Register(const QString& command) {
    for (const QString& root : kClasses) {
        QSettings classes(root, QSettings::NativeFormat);
        classes.setValue(kType + QStringLiteral("/."), kProgId);
        classes.setValue(kProgId + QStringLiteral("/shell/open/command/."), command);
        classes.sync();
    }
}

void Unregister() {
    for (const QString& root : kClasses) {
        QSettings classes(root, QSettings::NativeFormat);
        classes.remove(kType);
        classes.remove(kProgId);
        classes.sync();
    }
}

} // namespace

class DocumentOpenerWindowsTest : public QObject {
    Q_OBJECT

    ScratchFolder scratch_;

private slots:
    void initTestCase() { QVERIFY(scratch_.Entered()); }
    void cleanup() { Unregister(); }

    void theShell_data() {
        QTest::addColumn<QString>("viewer"); // what "open" of the type runs; empty: nothing registered
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a viewer takes it") << "cmd.exe" << true << false;
        QTest::newRow("no program registered for the type") << "" << true << true;
        QTest::newRow("the registered program is missing") << "no-such-viewer.exe" << true << true;
        QTest::newRow("missing: nothing is started") << "cmd.exe" << false << true;
    }
    void theShell() {
        QFETCH(QString, viewer);
        QFETCH(bool, present);
        QFETCH(bool, refused);
        QTemporaryDir out;
        QVERIFY(out.isValid());
        const QString handed = QDir::toNativeSeparators(out.filePath(QStringLiteral("handed")));
        if (!viewer.isEmpty())
            Register(QStringLiteral("%1 /c copy \"%2\" \"%3\"").arg(viewer, QStringLiteral("%1"), handed));
        const QString document = QStringLiteral("Ondrix_manual") + kType;
        if (present) {
            QFile file(document);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kContent);
        }
        int refusals = 0;
        QCOMPARE(forms::OpenDocument(document, [&refusals] { ++refusals; }), nullptr);
        // The shell answers at once; a viewer it started copies the document in its own time.
        QCOMPARE(refusals, refused ? 1 : 0);
        QFile copy(handed);
        if (!refused)
            QVERIFY(QTest::qWaitFor([&] { return copy.size() == kContent.size(); }, 10000));
        else
            QTest::qWait(500);
        QFile::remove(document);
        QCOMPARE(copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray(),
                 refused ? QByteArray() : kContent);
    }
};

CENTROVKA_GUI_TEST_MAIN(DocumentOpenerWindowsTest)
#include "DocumentOpenerWindowsTest.moc"
