#include "forms/AutoScroller.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace forms {

AutoScroller::AutoScroller(QWidget* window)
    : QObject(window)
    , window_(window) {
    const QRect controls = window->childrenRect();
    extent_ = QSize(controls.right() + 1, controls.bottom() + 1);
    horizontal_ = new QScrollBar(Qt::Horizontal, window);
    vertical_ = new QScrollBar(Qt::Vertical, window);
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            ScrollTo({horizontal_->value(), vertical_->value()});
        });
    }
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Reveal(now); });
    Update();
}

bool AutoScroller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize)
        Update();
    // A wheel turned over any control that does not take it reaches the window: it scrolls, vertically
    // unless only the horizontal bar is there.
    if (watched == window_ && event->type() == QEvent::Wheel) {
        QScrollBar* bar = vertical_->isVisible() ? vertical_ : horizontal_;
        if (bar->isVisible()) {
            QCoreApplication::sendEvent(bar, event);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AutoScroller::Reveal(QWidget* control) {
    if (!control || control->window() != window_ || control == window_ || control == horizontal_ ||
        control == vertical_)
        return;
    // Typing into a field the user cannot see must not happen: the control comes into the visible part.
    const QRect place(control->mapTo(window_, QPoint(0, 0)), control->size());
    const QRect visible(0, 0, vertical_->isVisible() ? vertical_->x() : window_->width(),
                        horizontal_->isVisible() ? horizontal_->y() : window_->height());
    // As little as it takes; a control larger than the visible part shows its top-left corner.
    int dx = std::max(0, place.right() - visible.right());
    if (place.left() - dx < visible.left())
        dx = place.left() - visible.left();
    int dy = std::max(0, place.bottom() - visible.bottom());
    if (place.top() - dy < visible.top())
        dy = place.top() - visible.top();
    const QPoint offset = offset_ + QPoint(dx, dy);
    horizontal_->setValue(offset.x());
    vertical_->setValue(offset.y());
}

void AutoScroller::Update() {
    const int thickness = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize room = window_->size();
    // A bar in one direction takes room from the other, which may then need its own bar as well.
    bool needHorizontal = room.width() < extent_.width();
    bool needVertical = room.height() < extent_.height();
    needVertical = needVertical || (needHorizontal && room.height() - thickness < extent_.height());
    needHorizontal = needHorizontal || (needVertical && room.width() - thickness < extent_.width());
    if (needVertical)
        room.rwidth() -= thickness;
    if (needHorizontal)
        room.rheight() -= thickness;

    horizontal_->setRange(0, needHorizontal ? extent_.width() - room.width() : 0);
    horizontal_->setPageStep(room.width());
    horizontal_->setGeometry(0, room.height(), room.width(), thickness);
    horizontal_->setVisible(needHorizontal);
    vertical_->setRange(0, needVertical ? extent_.height() - room.height() : 0);
    vertical_->setPageStep(room.height());
    vertical_->setGeometry(room.width(), 0, thickness, room.height());
    vertical_->setVisible(needVertical);
    horizontal_->raise();
    vertical_->raise();
    ScrollTo({horizontal_->value(), vertical_->value()});
}

void AutoScroller::ScrollTo(QPoint offset) {
    const QPoint delta = offset - offset_;
    if (delta.isNull())
        return;
    offset_ = offset;
    for (QObject* object : window_->children()) {
        auto* control = qobject_cast<QWidget*>(object);
        if (control && control != horizontal_ && control != vertical_ && !control->isWindow())
            control->move(control->pos() - delta);
    }
}

} // namespace forms
