/*
 * Filters events on the application object, so that paints of the window's child controls are seen
 * as well as its own, and asks the event loop to end.
 */
#include "bench/startup/FirstPaintExit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

FirstPaintExit::FirstPaintExit(QWidget* window)
    : window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

FirstPaintExit::~FirstPaintExit() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstPaintExit::eventFilter(QObject* watched, QEvent* event) {
    // The type test must precede the cast, as objects that are not widgets pass through here too.
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_)
        QCoreApplication::exit(0);
    return false;
}
