#include "forms/AutoScroller.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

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
    Update();
}

bool AutoScroller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize)
        Update();
    return QObject::eventFilter(watched, event);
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
