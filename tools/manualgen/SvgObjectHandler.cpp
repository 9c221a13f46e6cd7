/*
 * Keeps one parsed SVG renderer per file name and draws from it, both for direct calls and for
 * Qt's text layout. Load() must run first, with the same name later used for lookup;
 * intrinsicSize() also needs the text area set. Without either, a drawing in the text gets an
 * empty size.
 */
#include "SvgObjectHandler.h"

#include "PageGeometry.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <stdexcept>

SvgObjectHandler::SvgObjectHandler(QStringList pictureDirs, QObject* parent)
    : QObject(parent)
    , pictureDirs_(std::move(pictureDirs)) {}

// Defined here because the header only declares QSvgRenderer, and unique_ptr needs the full type
// to delete it.
SvgObjectHandler::~SvgObjectHandler() = default;

void SvgObjectHandler::Load(const QString& file) {
    if (renderers_.count(file))
        return;
    QString path;
    for (const QString& dir : pictureDirs_) {
        path = QDir(dir).filePath(file);
        if (QFileInfo::exists(path))
            break;
        // Clearing the path leaves it empty after the last folder, which is how a missing file is
        // recognised.
        path.clear();
    }
    if (path.isEmpty())
        throw std::runtime_error(QStringLiteral("drawing %1 not found in %2")
                                     .arg(file, pictureDirs_.join(QStringLiteral(", ")))
                                     .toStdString());
    auto renderer = std::make_unique<QSvgRenderer>(path);
    // An empty view box is refused because callers divide by the natural size.
    if (!renderer->isValid() || renderer->viewBoxF().isEmpty())
        throw std::runtime_error(QStringLiteral("drawing %1 is not a valid SVG").arg(path).toStdString());
    renderer->setAspectRatioMode(Qt::KeepAspectRatio);
    renderers_.emplace(file, std::move(renderer));
}

QSvgRenderer* SvgObjectHandler::Find(const QString& file) const {
    const auto it = renderers_.find(file);
    return it == renderers_.end() ? nullptr : it->second.get();
}

QSizeF SvgObjectHandler::NaturalSize(const QString& file) const {
    const QSvgRenderer* renderer = Find(file);
    return renderer ? renderer->viewBoxF().size() : QSizeF();
}

void SvgObjectHandler::Render(QPainter* painter, const QString& file, const QRectF& rect) const {
    if (QSvgRenderer* renderer = Find(file))
        renderer->render(painter, rect);
}

QSizeF SvgObjectHandler::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    const QSizeF natural = NaturalSize(format.stringProperty(FileProperty));
    if (natural.isEmpty() || textArea_.isEmpty())
        return {};
    // In a text area of 167 by 253, a 100 by 200 drawing at fraction 1 is limited to 253 * 0.8 *
    // 100 / 200 = 101.2 wide and so 202.4 high.
    const qreal width = page_geometry::DrawingWidth(format.doubleProperty(WidthProperty), textArea_.width(),
                                                    textArea_.height(), natural.width(), natural.height());
    return {width, width * natural.height() / natural.width()};
}

void SvgObjectHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                  const QTextFormat& format) {
    Render(painter, format.stringProperty(FileProperty), rect);
}
