#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

class QScrollBar;
class QWidget;

namespace forms {

// Keeps a window's controls at their design places whatever the window's size, and shows scroll bars
// when the window is smaller than its controls so that every one of them can still be reached: by the
// bars, by the mouse wheel, and by the focus, which scrolls the control it moves to into view.
class AutoScroller : public QObject {
    Q_OBJECT
public:
    // Call once the window's controls exist: their extent is taken from where they stand then.
    explicit AutoScroller(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Update();
    void ScrollTo(QPoint offset);
    void Reveal(QWidget* control);

    QWidget* window_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QSize extent_;
    QPoint offset_;
};

} // namespace forms
