#include "SvgRasterizer.h"

#include <QPainter>
#include <QSvgRenderer>

SvgRasterizer::SvgRasterizer(QColor background)
    : m_background(background) {}

QImage SvgRasterizer::render(const QString& svgPath, QSize size) {
    m_error.clear();
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        m_error = QStringLiteral("cannot read SVG file %1").arg(svgPath);
        return {};
    }
    if (size.isEmpty()) {
        m_error = QStringLiteral("empty target size");
        return {};
    }
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(m_background);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image;
}
