/*
 * Loads an SVG and paints it over a filled background; an unreadable file or empty size gives a
 * null image and a message in error_.
 */
#include "SvgRasterizer.h"

#include <QPainter>
#include <QSvgRenderer>

SvgRasterizer::SvgRasterizer(QColor background)
    : background_(background) {}

QImage SvgRasterizer::Render(const QString& svgPath, QSize size) {
    error_.clear();
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        error_ = QStringLiteral("cannot read SVG file %1").arg(svgPath);
        return {};
    }
    if (size.isEmpty()) {
        error_ = QStringLiteral("empty target size");
        return {};
    }
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawing may not cover them all.
    image.fill(background_);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image;
}
