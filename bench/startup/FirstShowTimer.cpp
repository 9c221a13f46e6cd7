/*
 * Measures from Start to a Stop queued by the first matching paint, which an application-wide
 * filter catches. Paints before Start are ignored, and the filter is removed at the match, so one
 * object times one showing.
 */
#include "bench/startup/FirstShowTimer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <ctime>

namespace {

// Sums the processor time of all threads and leaves out waiting; 2 s and 500000000 ns give 2500
// ms.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

FirstShowTimer::FirstShowTimer(QWidget* window)
    : window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

FirstShowTimer::~FirstShowTimer() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void FirstShowTimer::Start() {
    running_ = true;
    startMs_ = CpuMs();
    CALLGRIND_TOGGLE_COLLECT;
}

void FirstShowTimer::Stop() {
    // The macro flips the state that Start flipped, so the two must stay paired. It comes first
    // here to keep the readout and printing out of the instruction count.
    CALLGRIND_TOGGLE_COLLECT;
    const double spent = CpuMs() - startMs_;
    running_ = false;
    std::printf("%.3f\n", spent);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

bool FirstShowTimer::eventFilter(QObject* watched, QEvent* event) {
    if (running_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued: the paint pass under way completes and is flushed first.
        QMetaObject::invokeMethod(this, &FirstShowTimer::Stop, Qt::QueuedConnection);
    }
    return false;
}
