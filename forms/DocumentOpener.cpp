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

namespace forms {

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// xdg-open tells a refusal (no viewer for the type) only in its exit code, soon. Where it finds no desktop
// of its own it runs the viewer itself and ends with it, so it is left running in the background: a
// small shell waits for it at most two seconds and reports its code, or 0 when it is still running. The
// shell's own session keeps xdg-open and the viewer apart from the program and from its terminal.
constexpr const char* kVerdictScript = R"sh(
"$1" "$2" </dev/null >/dev/null 2>&1 &
opener=$!
tries=0
while kill -0 "$opener" 2>/dev/null; do
  [ "$tries" -ge 20 ] && exit 0
  sleep 0.1
  tries=$((tries + 1))
done
wait "$opener"
)sh";

QProcess* OpenWithXdgOpen(const QString& xdgOpen, const QString& path, const std::function<void()>& refused) {
    auto* process = new QProcess(QCoreApplication::instance());
    process->setChildProcessModifier([] { setsid(); });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, refused](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             RunGuarded(refused);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, refused](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         RunGuarded(refused);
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
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(document.absoluteFilePath())))
        refused();
    return nullptr;
}

} // namespace forms
