/*
 * Prepares the application and its windows, then returns the result of Run on the start screen as
 * exit status.
 */
#include "app/ApplicationForms.h"
#include "app/Startup.h"
#include "app/Unit0.h"
#include "forms/Application.h"
#include "forms/DesktopSession.h"

int main(int argc, char* argv[]) {
    // Comes first because Qt chooses its platform plugin while the application object is
    // constructed.
    forms::PreferX11InWaylandSession();
    forms::TApplication application(argc, argv);
    SetUpApplication(application);
    ApplicationForms forms(ApplicationForms::Creation::AfterStartScreen); // not const: it makes windows later
    return application.Run(Form0);
}
