#include "app/ApplicationForms.h"
#include "app/Unit0.h"
#include "forms/Application.h"
#include "forms/DesktopSession.h"
#include "forms/PictureFile.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    forms::PreferX11InWaylandSession();
    forms::TApplication application(argc, argv);
    forms::LoadQtTranslations(application);
    QApplication::setWindowIcon(QIcon(forms::StoredPicture(QStringLiteral(":/pictures/icon.bmp"), "bmp")));
    const ApplicationForms forms(ApplicationForms::Creation::AfterStartScreen);
    return application.Run(Form0);
}
