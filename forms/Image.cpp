/*
 * Keeps a picture and paints it on demand: SetPicture stores it and schedules a repaint, and
 * paintEvent draws it as the fit chosen at construction says, or nothing while it is null.
 */
#include "forms/Image.h"

#include <QPainter>

namespace forms {

TImage::TImage(QWidget* parent, const char* name, QRect geometry, Fit fit)
    : QWidget(parent)
    , fit_(fit) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(geometry);
}

void TImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (fit_ == Fit::Stretch)
        painter.drawPixmap(rect(), picture_);
    else
        painter.drawPixmap(0, 0, picture_);
}

} // namespace forms
