// A second reference for start-up: the empty window with one line of text, which is the least that
// brings in the font machinery (fontconfig matching, FreeType, HarfBuzz) that any window with text needs.
#include "bench/startup/FirstPaintExit.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Калькулятор центровки"));
    window.resize(584, 444);
    const FirstPaintExit endOnPaint(&window);
    window.show();
    return application.exec();
}
