#pragma once

#include <QObject>

class QWidget;

// Times a window's first showing in CPU time of this process (and in instructions under callgrind, which
// counts only while the timer runs when started with --collect-atstart=no): from Start() until the paint
// pass that first draws `window` has completed. Then prints the time and ends every event loop.
class FirstShowTimer : public QObject {
    Q_OBJECT
public:
    explicit FirstShowTimer(QWidget* window);
    ~FirstShowTimer() override;

    void Start();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Stop();

    QWidget* window_;
    double startMs_ = 0;
    bool running_ = false;
};
