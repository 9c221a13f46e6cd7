#include "app/ApplicationForms.h"
#include "app/Unit0.h"
#include "forms/Application.h"

#include <QIcon>

int main(int argc, char* argv[]) {
    forms::TApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.png")));
    const ApplicationForms forms;
    return application.Run(Form0);
}
