// The baseline for start-up: the least a Qt Widgets program does to show one window of the start
// screen's client size, ending on its first paint like the probe does.
#include "bench/startup/FirstPaintExit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(584, 444);
    const FirstPaintExit endOnPaint(&window);
    window.show();
    return application.exec();
}
