#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Renders an SVG file stretched to an exact pixel size: the x and y factors are independent, because the
// program draws its pictures stretched into boxes of other proportions and the sources are authored in the
// proportion in which they are finally seen.
class SvgRasterizer {
public:
    explicit SvgRasterizer(QColor background = Qt::white);

    // Returns a null image and sets Error() when the file cannot be read or parsed.
    QImage Render(const QString& svgPath, QSize size);
    const QString& Error() const { return error_; }

private:
    QColor background_;
    QString error_;
};
