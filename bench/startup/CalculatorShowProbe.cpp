// The calculator's first showing after the program's own start (app/main.cpp): once the start screen
// has been painted and the program has made its other windows, F9 is pressed on the start screen as the
// keyboard would; printed is the CPU time in milliseconds until the calculator has been painted.
#include "app/ApplicationForms.h"
#include "app/Startup.h"
#include "app/Unit0.h"
#include "bench/startup/FirstShowTimer.h"
#include "calc/UnitCentr.h"
#include "forms/Application.h"
#include "forms/DesktopSession.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <memory>

int main(int argc, char* argv[]) {
    forms::PreferX11InWaylandSession();
    forms::TApplication application(argc, argv);
    SetUpApplication(application);
    ApplicationForms forms(ApplicationForms::Creation::AfterStartScreen); // not const: it makes windows later

    std::unique_ptr<FirstShowTimer> timer;
    QTimer idle; // the program is left alone for a while after its start, as a user takes a moment to read
    idle.setSingleShot(true);
    idle.setInterval(300);
    QObject::connect(&idle, &QTimer::timeout, [&] {
        if (!FormCentr) {
            idle.start();
            return;
        }
        timer = std::make_unique<FirstShowTimer>(FormCentr);
        timer->Start();
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_F9, Qt::NoModifier);
            QCoreApplication::sendEvent(Form0->windowHandle(), &key);
        }
    });
    idle.start();
    return application.Run(Form0);
}
