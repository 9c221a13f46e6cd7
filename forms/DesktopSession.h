#pragma once

#include <QByteArray>

class QCoreApplication;

namespace forms {

// The Qt platform to ask for, from the session's environment: placement, activation and modality are
// what this program is about, and a Wayland session lets no client place or activate its windows, so
// there the program runs on X11 through XWayland when the session has it (an X display). Without one it
// is left to Qt, which then runs it on Wayland itself. Empty when the user chose a platform himself or
// there is nothing to choose.
QByteArray PlatformForSession(const QByteArray& chosenPlatform, const QByteArray& sessionType,
                              const QByteArray& waylandDisplay, const QByteArray& x11Display);

// Before the application object exists: applies PlatformForSession to this process's environment.
void PreferX11InWaylandSession();

// Qt's own texts (the fields' context menu, the standard buttons) in Russian, like the program's own;
// without Debian's Qt translations installed they stay in English.
void LoadQtTranslations(QCoreApplication& application);

} // namespace forms
