#include "forms/DesktopSession.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace forms {

QByteArray PlatformForSession(const QByteArray& chosenPlatform, const QByteArray& sessionType,
                              const QByteArray& waylandDisplay, const QByteArray& x11Display) {
    if (!chosenPlatform.isEmpty() || x11Display.isEmpty())
        return {};
    if (sessionType != "wayland" && waylandDisplay.isEmpty())
        return {};
    return "xcb;wayland";
}

void PreferX11InWaylandSession() {
    const QByteArray platform = PlatformForSession(qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"),
                                                   qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

void LoadQtTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace forms
