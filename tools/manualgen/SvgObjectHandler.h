#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextFormat>
#include <QTextObjectInterface>

#include <map>
#include <memory>

class QSvgRenderer;

// Draws the SVG drawings inside the text as vector graphics, so they stay sharp at any zoom of the PDF.
// Drawings are loaded up front (Load() throws on a missing or broken file); the layout callbacks,
// which must not throw, only look them up.
class SvgObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int ObjectType = QTextFormat::UserObject + 1;
    static constexpr int FileProperty = QTextFormat::UserProperty + 1;
    // Width as a fraction of the text width of the page.
    static constexpr int WidthProperty = QTextFormat::UserProperty + 2;

    // Drawings are looked up in the folders in order.
    SvgObjectHandler(QStringList pictureDirs, QObject* parent);
    ~SvgObjectHandler() override;

    void Load(const QString& file);
    void SetTextArea(QSizeF area) { textArea_ = area; }
    QSizeF NaturalSize(const QString& file) const;
    void Render(QPainter* painter, const QString& file, const QRectF& rect) const;

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

private:
    QSvgRenderer* Find(const QString& file) const;

    QStringList pictureDirs_;
    QSizeF textArea_;
    std::map<QString, std::unique_ptr<QSvgRenderer>> renderers_;
};
