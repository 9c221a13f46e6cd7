#pragma once

#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QTextDocument>

class QPaintDevice;
class QTextTable;
class SvgObjectHandler;

// The body of the manual laid out on pages of a given text area: Markdown parsed by Qt, then styled
// like a printed manual, with the drawings as vector objects and headings kept with what follows them.
class ManualDocument {
public:
    struct Heading {
        int level;
        QString text;
        int page;       // zero-based page of the body
        qreal top;      // top of its first line within its page, device units
        bool opensPage; // nothing of the body stands above it on its page
    };

    // Throws std::runtime_error when a drawing the text refers to cannot be loaded.
    ManualDocument(const QString& markdown, SvgObjectHandler& drawings, QPaintDevice& device,
                   QSizeF textArea);

    int pageCount() const;
    QList<Heading> headings() const;
    // Draws one page of the body with its top-left corner at the painter's origin.
    void drawPage(QPainter& painter, int page) const;

    QTextDocument& document() { return document_; }

private:
    void keepExpressionsTogether();
    void placeDrawings(SvgObjectHandler& drawings);
    void applyPageBreaks();
    void applyStyle();
    void monospaceCode(const QTextBlock& block);
    void styleTables();
    void paginate();
    bool needsNewPage(const QTextBlock& block) const;
    QTextTable* tableStartingAt(const QTextBlock& block) const;
    bool hasPageBreakBefore(const QTextBlock& block) const;
    void setPageBreakBefore(const QTextBlock& block, bool on);
    qreal firstLineTop(const QTextBlock& block) const;
    qreal lastLineBottom(const QTextBlock& block) const;
    QRectF linesRect(const QTextBlock& block) const;
    qreal px(qreal pixels) const;
    int pageAt(qreal y) const;

    QTextDocument document_;
    QSizeF textArea_;
    QSet<int> keepWithNext_; // numbers of the blocks that must not end a page
    QList<int> notes_;       // numbers of the blocks drawn as notes
};
