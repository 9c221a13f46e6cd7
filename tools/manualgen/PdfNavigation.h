#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

// The reader's navigation that Qt's PDF writer cannot write: a document outline (bookmarks) and links
// from the contents lines to their pages, added to the finished PDF with qpdf.
// Positions are in PDF points measured from the top-left corner of a page; pages count from 0.
class PdfNavigation {
public:
    // Level 1 entries are chapters; a level 2 entry belongs to the chapter before it.
    void AddOutlineEntry(int level, const QString& title, int page, qreal top);
    void AddLink(int page, const QRectF& area, int targetPage, qreal targetTop);

    // Returns the PDF with the outline and links added; throws std::runtime_error when qpdf cannot read
    // or write it, or an entry names a page the PDF does not have.
    QByteArray Apply(const QByteArray& pdf) const;

private:
    struct Entry {
        int level;
        QString title;
        int page;
        qreal top;
    };
    struct Link {
        int page;
        QRectF area;
        int targetPage;
        qreal targetTop;
    };

    QList<Entry> entries_;
    QList<Link> links_;
};
