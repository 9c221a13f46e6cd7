/*
 * Draws the manual on A4 sheets with Qt and adds bookmarks and links afterwards. Write() lays out
 * the body first, because the contents need the pages of its headings and the footers need the
 * page total. One painter then draws title page, contents and body in file order. Positions are
 * computed in device units from the top-left corner of the sheet and become points only for
 * PdfNavigation. That object collects the outline before drawing and the links while the contents
 * are drawn, and is applied once the painter has finished the PDF.
 */
#include "PdfManualWriter.h"

#include "PageGeometry.h"
#include "PdfNavigation.h"
#include "SvgObjectHandler.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace {

// Dots per inch: a millimetre is about 23.6 device units and one unit is 0.12 points. Page::mm and
// kPoint both follow from this value.
constexpr int kResolution = 600;
const QString kFamily = QStringLiteral("Liberation Sans");
const QColor kAccent(0x1f, 0x3a, 0x68);
const QColor kMuted(0x55, 0x5f, 0x6d);
const QColor kRule(0x8a, 0x99, 0xb0);

// Page margins in millimetres.
constexpr qreal kLeft = page_geometry::kLeftMm;
constexpr qreal kRight = page_geometry::kRightMm;
constexpr qreal kTop = page_geometry::kTopMm;
constexpr qreal kBottom = page_geometry::kBottomMm;

// Contents lines, in points.
constexpr qreal kContentsTitleSize = 16;
constexpr qreal kContentsSize = 10.5;
// Line spacing of the contents, as a multiple of the font's height: generous, tightened to fit one page.
constexpr qreal kContentsMaxSpacing = 1.75;
constexpr qreal kContentsMinSpacing = 1.2;

// PDF points per device unit.
constexpr qreal kPoint = 72.0 / kResolution;
// A link or bookmark opens its page a little above the heading, so the heading is not at the very edge.
constexpr qreal kDestinationRoom = 14; // points

[[noreturn]] void Fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

QFont Font(qreal pointSize, bool bold = false) {
    QFont result(kFamily);
    result.setPointSizeF(pointSize);
    result.setBold(bold);
    return result;
}

// Draws a block centred on a sheet of the given width and returns the lower edge of what was
// drawn. Callers stack blocks by passing that edge plus a gap as the next top, so a text that
// wraps pushes the following ones down. The font and pen stay set on the painter.
qreal DrawCentred(QPainter& painter, qreal width, qreal top, const QString& text, const QFont& textFont,
                  const QColor& colour) {
    painter.setFont(textFont);
    painter.setPen(colour);
    QRectF bounds;
    painter.drawText(QRectF(0, top, width, width), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text,
                     &bounds);
    return bounds.bottom();
}

} // namespace

PdfManualWriter::PdfManualWriter(ManualSource source, QStringList pictureDirs)
    : source_(std::move(source))
    , pictureDirs_(std::move(pictureDirs)) {}

void PdfManualWriter::Write(const QString& outputPath) const {
    // Without the font Qt would quietly substitute another one, and the pages would not be what we looked at.
    if (!QFontDatabase::families().contains(kFamily))
        Fail(QStringLiteral("font \"%1\" is not installed (Debian package fonts-liberation2)").arg(kFamily));

    // Qt writes the pages; qpdf then adds the outline and the links, and only that result is saved.
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pages);
    writer.setResolution(kResolution);
    // With zero margins writer.width() and writer.height() cover the whole sheet. The margins are
    // applied by hand below, since the title page, header and footer print outside the text area.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    writer.setTitle(source_.Meta(QStringLiteral("pdf-title")));
    writer.setCreator(source_.Meta(QStringLiteral("maker")));

    Page page;
    page.mm = kResolution / 25.4;
    page.size = QSizeF(writer.width(), writer.height());
    // On A4 this leaves 167 by 253 mm, starting 25 mm from the left edge and 22 mm from the top.
    page.textArea = QRectF(kLeft * page.mm, kTop * page.mm, page.size.width() - (kLeft + kRight) * page.mm,
                           page.size.height() - (kTop + kBottom) * page.mm);

    SvgObjectHandler drawings(pictureDirs_, nullptr);
    // The title page only looks these two up, and a drawing that was never loaded is silently
    // skipped when rendered. Loading them here turns a missing file into an error.
    drawings.Load(source_.Meta(QStringLiteral("banner")));
    drawings.Load(source_.Meta(QStringLiteral("emblem")));
    const ManualDocument body(source_.Markdown(), drawings, writer, page.textArea.size());

    QList<ManualDocument::Heading> entries;
    for (const ManualDocument::Heading& heading : body.Headings()) {
        if (heading.level <= 2)
            entries.append(heading);
    }
    const ContentsLayout contents = LayOutContents(writer, page, entries.size());
    // With one contents page the body starts on page 3, and 10 body pages make a total of 12. The
    // page indexes PdfNavigation takes count from 0, so they are one less than these printed
    // numbers.
    const int firstBodyPage = 2 + contents.pages; // page numbers count from the title page
    const int total = firstBodyPage - 1 + body.PageCount();

    PdfNavigation navigation;
    for (const ManualDocument::Heading& entry : entries) {
        navigation.AddOutlineEntry(entry.level, entry.text, firstBodyPage - 1 + entry.page,
                                   (page.textArea.top() + entry.top) * kPoint - kDestinationRoom);
    }

    QPainter painter;
    // begin() opens the first sheet, so the title page needs no newPage(); each later sheet asks
    // for its own before anything is drawn on it.
    if (!painter.begin(&writer))
        Fail(QStringLiteral("cannot start the PDF %1").arg(outputPath));
    painter.setRenderHint(QPainter::Antialiasing);
    DrawTitlePage(painter, page, drawings);

    for (int i = 0; i < contents.pages; ++i) {
        writer.newPage();
        // The sheet's index for the links is 1 + i, counted from 0; its printed number in the
        // footer is 2 + i.
        DrawContents(painter, page, contents, entries, i * contents.perPage, firstBodyPage, navigation,
                     1 + i);
        DrawHeaderAndFooter(painter, page, QStringLiteral("Содержание"), 2 + i, total);
    }

    const QList<ManualDocument::Heading> headings = body.Headings();
    for (int i = 0; i < body.PageCount(); ++i) {
        writer.newPage();
        // The header names the chapter the reader is in at the top of the page: one that opens the
        // page, else the last one started before it.
        QString chapter;
        // There is no break, so the last match in the list wins. If chapter 2 starts halfway down
        // body page 4, that page still names chapter 1 and page 5 names chapter 2. Before the
        // first chapter the name stays empty.
        for (const ManualDocument::Heading& heading : headings) {
            if (heading.level == 1 && (heading.page < i || (heading.page == i && heading.opensPage)))
                chapter = heading.text;
        }
        // The body takes the corner of the text area as its origin, while the header and footer
        // use sheet coordinates, so the shift must be undone before they are drawn.
        painter.save();
        painter.translate(page.textArea.topLeft());
        body.DrawPage(painter, i);
        painter.restore();
        DrawHeaderAndFooter(painter, page, chapter, firstBodyPage + i, total);
    }
    // The buffer holds a complete PDF only after end(), so Apply() has to come later.
    if (!painter.end())
        Fail(QStringLiteral("cannot finish the PDF %1").arg(outputPath));

    const QByteArray pdf = navigation.Apply(pages.data());
    QSaveFile file(outputPath);
    // The conditions run in order: a short write never reaches commit(), and QSaveFile then
    // discards its temporary file and leaves an existing output as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        Fail(QStringLiteral("cannot write %1: %2").arg(outputPath, file.errorString()));
}

// The text blocks flow down from the banner, each placed under the one before, while the lines at
// the foot start at a fixed height. Both drawings must be loaded already, because their natural
// sizes are divided by here.
void PdfManualWriter::DrawTitlePage(QPainter& painter, const Page& page, SvgObjectHandler& drawings) const {
    const qreal width = page.size.width();
    const qreal mm = page.mm;

    const QString banner = source_.Meta(QStringLiteral("banner"));
    const QSizeF bannerSize = drawings.NaturalSize(banner);
    const qreal bannerWidth = width - 30 * mm;
    // The banner keeps 15 mm free on each side, so it is 180 mm wide on A4. A drawing of 600 by
    // 100 then becomes 30 mm high, and the text starts at 15 + 30 + 32 = 77 mm.
    const QRectF bannerRect(15 * mm, 15 * mm, bannerWidth,
                            bannerWidth * bannerSize.height() / bannerSize.width());
    drawings.Render(&painter, banner, bannerRect);

    qreal y = bannerRect.bottom() + 32 * mm;
    y = DrawCentred(painter, width, y, source_.Meta(QStringLiteral("program")), Font(28, true), kAccent);
    y = DrawCentred(painter, width, y + 3 * mm, source_.Meta(QStringLiteral("product")), Font(22, true),
                    kAccent);
    y = DrawCentred(painter, width, y + 3 * mm, source_.Meta(QStringLiteral("version")), Font(13), kMuted);

    y += 9 * mm;
    painter.setPen(QPen(kRule, 0.4 * mm));
    painter.drawLine(QPointF(55 * mm, y), QPointF(width - 55 * mm, y));
    y = DrawCentred(painter, width, y + 7 * mm, source_.Meta(QStringLiteral("document")), Font(20, true),
                    Qt::black);
    const QString subtitle = source_.Meta(QStringLiteral("subtitle"));
    painter.setFont(Font(11));
    painter.setPen(kMuted);
    QRectF bounds;
    // DrawCentred() would use the full sheet width; the subtitle wraps in a narrower column, 45 mm
    // from either edge, which leaves 120 mm.
    painter.drawText(QRectF(45 * mm, y + 4 * mm, width - 90 * mm, 40 * mm),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, subtitle, &bounds);
    y = bounds.bottom();

    const QString emblem = source_.Meta(QStringLiteral("emblem"));
    const QSizeF emblemSize = drawings.NaturalSize(emblem);
    const qreal emblemHeight = 42 * mm;
    const qreal emblemWidth = emblemHeight * emblemSize.width() / emblemSize.height();
    // The emblem stands 190 mm down the sheet and moves lower only when the subtitle ends below
    // 176 mm.
    const qreal emblemTop = std::max(y + 14 * mm, 190 * mm);
    drawings.Render(&painter, emblem,
                    QRectF((width - emblemWidth) / 2, emblemTop, emblemWidth, emblemHeight));

    // These lines start 40 mm above the lower edge, at 257 mm on A4, and run downwards from there.
    qreal bottom = page.size.height() - 40 * mm;
    bottom =
        DrawCentred(painter, width, bottom, source_.Meta(QStringLiteral("maker")), Font(14, true), kAccent);
    bottom = DrawCentred(painter, width, bottom + 1.5 * mm, source_.Meta(QStringLiteral("city")), Font(11),
                         kMuted);
    DrawCentred(painter, width, bottom + 1.5 * mm,
                source_.Meta(QStringLiteral("web")) + QStringLiteral("   •   ") +
                    source_.Meta(QStringLiteral("email")),
                Font(11), kMuted);
}

// Takes the spacing at which the entries would just fill one page and clamps it to the two limits.
// Suppose the room holds 61 bare lines: 20 entries would get 3.05, cut to 1.75, and take one page;
// 80 entries would get 0.76, raised to 1.2, which gives 50 lines a page and two pages.
PdfManualWriter::ContentsLayout PdfManualWriter::LayOutContents(QPdfWriter& writer, const Page& page,
                                                                qsizetype entries) {
    const QFontMetricsF title(Font(kContentsTitleSize, true), &writer);
    const QFontMetricsF line(Font(kContentsSize, true), &writer);
    // The title takes 2.5 times its height. DrawContents() starts its lines at the same offset, so
    // the two factors must stay equal.
    const qreal room = page.textArea.height() - title.height() * 2.5;
    const qreal spacing = std::clamp(room / (std::max<qsizetype>(entries, 1) * line.height()),
                                     kContentsMinSpacing, kContentsMaxSpacing);
    ContentsLayout layout;
    layout.lineHeight = line.height() * spacing;
    layout.perPage = std::max(1, static_cast<int>(room / layout.lineHeight));
    // Rounds up, and gives one page even without entries. perPage is at least 1, so the division
    // cannot fail.
    layout.pages = std::max(1, static_cast<int>((entries + layout.perPage - 1) / layout.perPage));
    return layout;
}

// Draws one contents sheet and repeats the title on it. With 80 entries and 50 a page, the calls
// with firstEntry 0 and 50 draw entries 0 to 49 and 50 to 79.
void PdfManualWriter::DrawContents(QPainter& painter, const Page& page, const ContentsLayout& layout,
                                   const QList<ManualDocument::Heading>& entries, int firstEntry,
                                   int firstBodyPage, PdfNavigation& navigation, int pdfPage) const {
    const int lastEntry = std::min<int>(firstEntry + layout.perPage, entries.size());
    const QRectF area = page.textArea;
    const QFont titleFont = Font(kContentsTitleSize, true);
    painter.setFont(titleFont);
    painter.setPen(kAccent);
    const QFontMetricsF titleMetrics(titleFont, painter.device());
    painter.drawText(QPointF(area.left(), area.top() + titleMetrics.ascent()), QStringLiteral("Содержание"));

    qreal y = area.top() + titleMetrics.height() * 2.5;
    for (int i = firstEntry; i < lastEntry; ++i) {
        const ManualDocument::Heading& entry = entries[i];
        const QFont entryFont = Font(kContentsSize, entry.level == 1);
        const QFontMetricsF metrics(entryFont, painter.device());
        const qreal indent = entry.level == 1 ? 0 : 8 * page.mm;
        // entry.page counts from 0 within the body: when the body starts on page 3, an entry with
        // page 4 prints as 7 and links to index 6.
        const QString number = QString::number(firstBodyPage + entry.page);
        const qreal baseline = y + metrics.ascent();

        painter.setFont(entryFont);
        painter.setPen(Qt::black);
        const qreal numberWidth = metrics.horizontalAdvance(number);
        // The 10 mm held back keep a gap for the leaders even when a long title is cut.
        const qreal textRoom = area.width() - indent - numberWidth - 10 * page.mm;
        const QString text = metrics.elidedText(entry.text, Qt::ElideRight, textRoom);
        painter.drawText(QPointF(area.left() + indent, baseline), text);
        painter.drawText(QPointF(area.right() - numberWidth, baseline), number);

        // Dot leaders between the title and its page number.
        const QFontMetricsF dotMetrics(Font(kContentsSize), painter.device());
        const qreal dotStep = dotMetrics.horizontalAdvance(QStringLiteral(". "));
        const qreal from = area.left() + indent + metrics.horizontalAdvance(text) + dotStep;
        const qreal to = area.right() - numberWidth - dotStep * 0.5;
        painter.setFont(Font(kContentsSize));
        painter.setPen(kMuted);
        // Runs leftwards from the number, so dots line up between lines whose numbers are equally
        // wide. With to at 100, from at 82 and a step of 5, they fall at 95, 90 and 85.
        for (qreal x = to - dotStep; x >= from; x -= dotStep)
            painter.drawText(QPointF(x, baseline), QStringLiteral("."));
        const QRectF line(area.left(), y, area.width(), layout.lineHeight);
        // The link covers the full line, leaders and number included. Its target is computed like
        // the outline entry's in Write(); change both together so they open the same spot.
        navigation.AddLink(pdfPage, QRectF(line.topLeft() * kPoint, line.size() * kPoint),
                           firstBodyPage - 1 + entry.page,
                           (area.top() + entry.top) * kPoint - kDestinationRoom);
        y += layout.lineHeight;
    }
}

// Expects the painter in sheet coordinates. On A4 the upper rule lies at 17 mm with its text above
// it, and the lower one at 282 mm with its text below.
void PdfManualWriter::DrawHeaderAndFooter(QPainter& painter, const Page& page, const QString& chapter,
                                          int pageNumber, int pageTotal) const {
    const QRectF area = page.textArea;
    const qreal mm = page.mm;
    const QFont small = Font(8.5);
    const QFontMetricsF metrics(small, painter.device());
    painter.setFont(small);

    painter.setPen(kMuted);
    const qreal headerLine = area.top() - page_geometry::kHeaderRuleMm * mm;
    const qreal headerBaseline = headerLine - 2 * mm;
    painter.drawText(QPointF(area.left(), headerBaseline), source_.Meta(QStringLiteral("header")));
    // The chapter gets at most 55% of the width, about 92 of 167 mm, which leaves the rest for the
    // text on the left.
    const QString title = metrics.elidedText(chapter, Qt::ElideRight, area.width() * 0.55);
    painter.drawText(QPointF(area.right() - metrics.horizontalAdvance(title), headerBaseline), title);
    // This pen draws the footer rule as well; the text colour is set again after it.
    painter.setPen(QPen(kRule, 0.25 * mm));
    painter.drawLine(QPointF(area.left(), headerLine), QPointF(area.right(), headerLine));

    const qreal footerLine = area.bottom() + page_geometry::kFooterRuleMm * mm;
    painter.drawLine(QPointF(area.left(), footerLine), QPointF(area.right(), footerLine));
    painter.setPen(kMuted);
    const qreal footerBaseline = footerLine + 2 * mm + metrics.ascent();
    painter.drawText(QPointF(area.left(), footerBaseline), source_.Meta(QStringLiteral("footer")));
    const QString number = QStringLiteral("Стр. %1 из %2").arg(pageNumber).arg(pageTotal);
    painter.drawText(QPointF(area.right() - metrics.horizontalAdvance(number), footerBaseline), number);
}
