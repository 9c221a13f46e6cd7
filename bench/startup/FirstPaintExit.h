#pragma once

#include <QObject>

class QWidget;

// Ends the event loop when the first paint of `window` or of any of its controls arrives. The paint
// pass under way still completes, so the whole window is drawn before the loop returns.
class FirstPaintExit : public QObject {
    Q_OBJECT
public:
    explicit FirstPaintExit(QWidget* window);
    ~FirstPaintExit() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};
