/*
 * Loads the Qt translations for the application and takes its default window icon from the Qt
 * resources.
 */
#include "app/Startup.h"

#include "forms/Application.h"
#include "forms/DesktopSession.h"
#include "forms/PictureFile.h"

#include <QIcon>

void SetUpApplication(forms::TApplication& application) {
    forms::LoadQtTranslations(application);
    QApplication::setWindowIcon(QIcon(forms::StoredPicture(QStringLiteral(":/pictures/icon.bmp"), "bmp")));
}
