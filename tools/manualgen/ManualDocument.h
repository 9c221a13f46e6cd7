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

    int PageCount() const;
    QList<Heading> Headings() const;
    // Draws one page of the body with its top-left corner at the painter's origin.
    void DrawPage(QPainter& painter, int page) const;

    QTextDocument& Document() { return document_; }

private:
    void KeepExpressionsTogether();
    void PlaceDrawings(SvgObjectHandler& drawings);
    void ApplyPageBreaks();
    void ApplyStyle();
    void MonospaceCode(const QTextBlock& block);
    void StyleTables();
    void ShrinkJoiners();
    void Paginate();
    void SplitBlocksAtPageBreaks();
    bool NeedsNewPage(const QTextBlock& block) const;
    QTextTable* TableStartingAt(const QTextBlock& block) const;
    bool HasPageBreakBefore(const QTextBlock& block) const;
    void SetPageBreakBefore(const QTextBlock& block, bool on);
    qreal FirstLineTop(const QTextBlock& block) const;
    qreal LineTop(const QTextBlock& block, int line) const;
    qreal LastLineBottom(const QTextBlock& block) const;
    QRectF LinesRect(const QTextBlock& block) const;
    qreal Px(qreal pixels) const;
    int PageAt(qreal y) const;

    QTextDocument document_;
    QSizeF textArea_;
    QSet<int> keepWithNext_; // numbers of the blocks that must not end a page
    QList<int> notes_;       // numbers of the blocks drawn as notes
};
