#pragma once

#include "ManualDocument.h"
#include "ManualSource.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class PdfNavigation;
class QPainter;
class QPdfWriter;
class SvgObjectHandler;

// Writes the manual as an A4 PDF: title page, contents, then the body with a running header and footer;
// an outline of the chapters and sections and links from the contents make it easy to move around in.
class PdfManualWriter {
public:
    PdfManualWriter(ManualSource source, QStringList pictureDirs);

    // Throws std::runtime_error on any failure; the output file is replaced only on success.
    void Write(const QString& outputPath) const;

private:
    struct Page {
        QSizeF size;     // whole sheet, device units
        QRectF textArea; // where the body goes
        qreal mm;        // device units per millimetre
    };

    void DrawTitlePage(QPainter& painter, const Page& page, SvgObjectHandler& drawings) const;
    struct ContentsLayout {
        qreal lineHeight; // device units
        int perPage;
        int pages;
    };

    // Also links each contents line, on the PDF page with index pdfPage, to its heading.
    void DrawContents(QPainter& painter, const Page& page, const ContentsLayout& layout,
                      const QList<ManualDocument::Heading>& entries, int firstEntry, int firstBodyPage,
                      PdfNavigation& navigation, int pdfPage) const;
    void DrawHeaderAndFooter(QPainter& painter, const Page& page, const QString& chapter, int pageNumber,
                             int pageTotal) const;
    static ContentsLayout LayOutContents(QPdfWriter& writer, const Page& page, qsizetype entries);

    ManualSource source_;
    QStringList pictureDirs_;
};
