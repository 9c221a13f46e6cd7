#include "forms/DocumentOpener.h"

#include "forms/ErrorBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <unistd.h>
#endif
#if defined(Q_OS_WIN)
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QWidget>

#include <windows.h>

#include <shellapi.h>
#endif

namespace forms {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// xdg-open tells a refusal (no viewer for the type) only in its exit code, and it may take its time: on a
// desktop of its own it hands the document over and ends, elsewhere it runs the viewer itself and ends
// with it. Its code is waited for however long that is; silence is no answer. A small shell in a session
// of its own starts it and reports its code, so that xdg-open and the viewer stay apart from the program
// and its terminal, and go on when the program ends the shell.
constexpr const char* kVerdictScript = R"sh(
"$1" "$2" </dev/null >/dev/null 2>&1 &
wait "$!"
)sh";

QProcess* OpenWithXdgOpen(const QString& xdgOpen, const QString& path, const std::function<void()>& refused) {
    auto* process = new QProcess(QCoreApplication::instance());
    process->setChildProcessModifier([] { setsid(); });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The answer is taken from the event loop, after QProcess has finished with its own signal.
    const auto report = [refused] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [refused] { RunGuarded(refused); }, Qt::QueuedConnection);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             report();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, report](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         report();
                     });
    // The shell is ended with the program; what it started goes on.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, process, [process] {
        process->disconnect();
        process->kill();
        process->waitForFinished(1000);
    });
    process->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(kVerdictScript),
                                               QStringLiteral("sh"), xdgOpen, path});
    return process;
}
#endif

#if defined(Q_OS_WIN)
// The shell's "open" on the document, as Explorer's double-click: it starts the program registered for
// the type and answers at once, above 32 for success, 32 or less for a refusal (no program registered,
// the registered one missing). Qt's desktop services use the type's default verb, which need not be "open".
bool OpenWithShell(const QString& path) {
    HWND owner = nullptr;
    // Only the Windows platform's windows are the shell's windows; the offscreen platform's are not.
    if (QWidget* active = QApplication::activeWindow();
        active && QGuiApplication::platformName() == QLatin1String("windows"))
        owner = reinterpret_cast<HWND>(active->winId());
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    const auto result = reinterpret_cast<quintptr>(
        ShellExecuteW(owner, L"open", native.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}
#endif

} // namespace

QProcess* OpenDocument(const QString& fileName, const std::function<void()>& refused) {
    const QFileInfo document(fileName);
    if (!document.isFile() || !document.isReadable()) {
        refused();
        return nullptr;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Qt hands the document to xdg-open without looking at its answer, so a type with no viewer would pass
    // for opened.
    if (const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        !xdgOpen.isEmpty())
        return OpenWithXdgOpen(xdgOpen, document.absoluteFilePath(), refused);
#endif
#if defined(Q_OS_WIN)
    if (!OpenWithShell(document.absoluteFilePath()))
        refused();
    return nullptr;
#else
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(document.absoluteFilePath())))
        refused();
    return nullptr;
#endif
}

} // namespace forms
