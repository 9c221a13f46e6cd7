// The program's start exactly as app/main.cpp does it, ending once the start screen has been painted
// for the first time, so that the whole process can be timed from outside.
#include "app/ApplicationForms.h"
#include "app/Startup.h"
#include "app/Unit0.h"
#include "bench/startup/FirstPaintExit.h"
#include "forms/Application.h"
#include "forms/DesktopSession.h"

int main(int argc, char* argv[]) {
    forms::PreferX11InWaylandSession();
    forms::TApplication application(argc, argv);
    SetUpApplication(application);
    ApplicationForms forms(ApplicationForms::Creation::AfterStartScreen); // not const: it makes windows later
    const FirstPaintExit endOnPaint(Form0);
    return application.Run(Form0);
}
