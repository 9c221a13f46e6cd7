#include "ManualDocument.h"

#include "ManualSource.h"
#include "SvgObjectHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Sizes are in pixels at 96 dpi. The layout scales top and bottom margins, borders, padding and indents
// to the device itself, but not left and right margins: those go through Px().
const QString kBodyFamily = QStringLiteral("Liberation Sans");
const QString kMonoFamily = QStringLiteral("Liberation Mono");
constexpr qreal kBodyPointSize = 10.5;
const QColor kHeadingColour(0x1f, 0x3a, 0x68);
const QColor kRuleColour(0x8a, 0x99, 0xb0);
const QColor kTableHeaderBackground(0xdc, 0xe5, 0xf1);
const QColor kNoteBackground(0xfd, 0xf3, 0xd8);
const QColor kNoteAccent(0xe0, 0xa2, 0x1b);
// Room between a note's text and the edge of its box, in pixels at 96 dpi.
constexpr qreal kNotePadding = 7;
// Extra space between the lines of body text, in pixels at 96 dpi.
constexpr qreal kLeading = 2.5;
// Room above and below the text of a form's row, where the reader writes by hand.
constexpr qreal kFormRowPadding = 3.5;

struct HeadingStyle {
    qreal pointSize;
    qreal topMargin;
    qreal bottomMargin;
};

HeadingStyle HeadingStyleFor(int level) {
    switch (level) {
    case 1:
        return {16.0, 22.0, 10.0};
    case 2:
        return {12.5, 16.0, 6.0};
    default:
        return {kBodyPointSize, 12.0, 4.0};
    }
}

bool IsObjectOnly(const QTextBlock& block) {
    const QString text = block.text().trimmed();
    return !text.isEmpty() && text.count(QChar::ObjectReplacementCharacter) == text.size();
}

void SetBlockCharFormat(const QTextBlock& block, const QTextCharFormat& change) {
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(change);
    cursor.mergeBlockCharFormat(change);
}

} // namespace

ManualDocument::ManualDocument(const QString& markdown, SvgObjectHandler& drawings, QPaintDevice& device,
                               QSizeF textArea)
    : textArea_(textArea) {
    document_.documentLayout()->setPaintDevice(&device);
    document_.setDocumentMargin(0);
    document_.setPageSize(textArea);
    QFont body(kBodyFamily);
    body.setPointSizeF(kBodyPointSize);
    document_.setDefaultFont(body);
    document_.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    KeepExpressionsTogether();

    drawings.SetTextArea(textArea);
    document_.documentLayout()->registerHandler(SvgObjectHandler::ObjectType, &drawings);
    PlaceDrawings(drawings);
    ApplyPageBreaks();
    ApplyStyle();
    StyleTables();
    ShrinkJoiners();
    Paginate();
    SplitBlocksAtPageBreaks();
}

void ManualDocument::KeepExpressionsTogether() {
    // Qt may break a line after "|", "/" and a hyphen, after a dash, and at any space: "|Z − Δ|" would
    // then end a line with a lone bar, "1–2 мм" with "1–", "об/мин" with "об/", "R3 = −0,10" with "=",
    // and a dash could open a line. A word joiner after the opening bar, after a dash between figures,
    // after a slash inside a word and after a short first part of a hyphenated word ("из-под"), and
    // no-break spaces inside the bars, before a unit ("0,5 мм", "«R3, мм»"), around "=", "≈" and "+"
    // and before a dash keep such expressions whole.
    static const QRegularExpression absolute(QStringLiteral(R"(\|(?=\S)[^|\n]{1,24}?(?<=\S)\|)"));
    static const QRegularExpression range(QStringLiteral(R"(\d[–—]\d)"));
    static const QRegularExpression unit(QStringLiteral(R"(\d,?( )(?:мм|°C|об/мин)(?!\w))"));
    // \w takes Cyrillic letters only with Unicode properties on.
    static const QRegularExpression slash(QStringLiteral(R"((?<=\w)/(?=\w))"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression hyphen(QStringLiteral(R"((?<!\w)\w{1,3}-(?=\w))"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    // A one-letter word ("в", "с", "«с поправкой»") does not end a line, as Russian typesetting has it.
    static const QRegularExpression shortWord(QStringLiteral(R"((?<!\w)[вксуоиаВКСУОИА]( )(?=\S))"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression relation(QStringLiteral(R"(( )[=≈+]( )(?=\S))"));
    static const QRegularExpression dash(QStringLiteral(R"(( )[—–−])"));
    const QChar joiner(0x2060);
    const QChar noBreakSpace(0x00A0);

    struct Edit {
        int position;
        bool replace; // the character at position becomes text; otherwise text goes in before it
        QChar text;
    };
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QList<Edit> edits;
        const auto noBreakAt = [&](int position) {
            edits.append({position, true, noBreakSpace});
        };
        for (auto it = absolute.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            edits.append({int(match.capturedStart()) + 1, false, joiner});
            for (int i = int(match.capturedStart()); i < match.capturedEnd(); ++i) {
                if (text[i] == QLatin1Char(' '))
                    noBreakAt(i);
            }
        }
        for (auto it = range.globalMatch(text); it.hasNext();)
            edits.append({int(it.next().capturedStart()) + 2, false, joiner});
        for (auto it = slash.globalMatch(text); it.hasNext();)
            edits.append({int(it.next().capturedEnd()), false, joiner});
        for (auto it = hyphen.globalMatch(text); it.hasNext();)
            edits.append({int(it.next().capturedEnd()), false, joiner});
        for (auto it = unit.globalMatch(text); it.hasNext();)
            noBreakAt(int(it.next().capturedStart(1)));
        for (auto it = relation.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            noBreakAt(int(match.capturedStart(1)));
            noBreakAt(int(match.capturedStart(2)));
        }
        for (auto it = dash.globalMatch(text); it.hasNext();)
            noBreakAt(int(it.next().capturedStart(1)));
        for (auto it = shortWord.globalMatch(text); it.hasNext();)
            noBreakAt(int(it.next().capturedStart(1)));
        // A space can be matched by two rules ("|Z − Δ|"): replace it once, and insert before the
        // replacements at the same place, so that every position still names its own character.
        std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
            return a.position != b.position ? a.position > b.position : a.replace > b.replace;
        });
        edits.erase(std::unique(edits.begin(), edits.end(),
                                [](const Edit& a, const Edit& b) {
                                    return a.position == b.position && a.replace == b.replace &&
                                           a.text == b.text;
                                }),
                    edits.end());
        for (const Edit& edit : std::as_const(edits)) {
            QTextCursor cursor(&document_);
            cursor.setPosition(block.position() + edit.position);
            if (edit.replace)
                cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            cursor.insertText(QString(edit.text));
        }
    }
}

void ManualDocument::PlaceDrawings(SvgObjectHandler& drawings) {
    // Markdown images name the drawing and its width as a fraction of the text width:
    // ![](ctnr-1.svg?width=0.9).
    struct Placement {
        int position;
        QTextCharFormat format;
    };
    QList<Placement> placements;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const QUrl url(fragment.charFormat().toImageFormat().name());
            const QString file = url.path();
            const QString width = QUrlQuery(url).queryItemValue(QStringLiteral("width"));
            bool ok = true;
            const double fraction = width.isEmpty() ? 1.0 : width.toDouble(&ok);
            if (!ok || fraction <= 0.0 || fraction > 1.0)
                throw std::runtime_error(
                    QStringLiteral("drawing %1: width must be a fraction in (0, 1]").arg(file).toStdString());
            drawings.Load(file);
            QTextCharFormat format;
            format.setObjectType(SvgObjectHandler::ObjectType);
            format.setProperty(SvgObjectHandler::FileProperty, file);
            format.setProperty(SvgObjectHandler::WidthProperty, fraction);
            for (int i = 0; i < fragment.length(); ++i)
                placements.append({fragment.position() + i, format});
        }
    }
    for (const Placement& placement : placements) {
        QTextCursor cursor(&document_);
        cursor.setPosition(placement.position);
        cursor.setPosition(placement.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(placement.format);
    }
}

void ManualDocument::ApplyPageBreaks() {
    // The marker paragraph goes; the block after it starts the new page.
    QList<int> markers;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        if (block.text() == ManualSource::PageBreakMarker())
            markers.prepend(block.blockNumber());
    }
    for (const int number : std::as_const(markers)) {
        QTextCursor cursor(document_.findBlockByNumber(number));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        SetPageBreakBefore(cursor.block(), true);
    }
}

void ManualDocument::ApplyStyle() {
    bool afterFigure = false;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        const bool inTable = QTextCursor(block).currentTable() != nullptr;
        const bool figure = !inTable && IsObjectOnly(block);
        const int level = block.blockFormat().headingLevel();
        QTextBlockFormat format = block.blockFormat();
        QTextCharFormat chars;
        chars.setProperty(QTextFormat::FontSizeAdjustment, 0);

        if (level > 0) {
            const HeadingStyle style = HeadingStyleFor(level);
            format.setTopMargin(style.topMargin);
            format.setBottomMargin(style.bottomMargin);
            format.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
            chars.setFontPointSize(style.pointSize);
            chars.setFontWeight(QFont::Bold);
            chars.setForeground(kHeadingColour);
            keepWithNext_.insert(block.blockNumber());
        } else if (inTable) {
            format.setTopMargin(0);
            format.setBottomMargin(0);
            format.setLineHeight(110, QTextBlockFormat::ProportionalHeight);
            format.setAlignment(IsObjectOnly(block) ? Qt::AlignHCenter : Qt::AlignLeft);
        } else if (figure) {
            format.setAlignment(Qt::AlignHCenter);
            format.setTopMargin(8);
            format.setBottomMargin(2);
            format.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
            keepWithNext_.insert(block.blockNumber());
        } else if (afterFigure && block.text().startsWith(QStringLiteral("Рисунок"))) {
            format.setAlignment(Qt::AlignHCenter);
            format.setBottomMargin(12);
            chars.setFontItalic(true);
            chars.setFontPointSize(kBodyPointSize - 1);
        } else {
            // Extra leading as a distance, not a proportion: Qt draws list numbers and bullets on the
            // natural baseline, which a proportional height would shift away from the text.
            format.setLineHeight(kLeading, QTextBlockFormat::LineDistanceHeight);
            format.setBottomMargin(block.textList() ? 3 : 7);
            // Ragged right: without hyphenation, justified Russian text opens wide gaps.
            format.setAlignment(Qt::AlignLeft);
            // An introduction ("…:") belongs with what it introduces, and a list with its lead-in. Other
            // text before a table may stay behind when the table moves on, rather than leave a gap.
            const QTextBlock next = block.next();
            if (!block.textList() && next.isValid() &&
                (next.textList() || block.text().trimmed().endsWith(u':')))
                keepWithNext_.insert(block.blockNumber());
        }
        if (level == 0 && !figure && format.intProperty(QTextFormat::BlockQuoteLevel) > 0) {
            // Block quotes are the notes and warnings of the manual, drawn in a box (DrawPage).
            format.setLeftMargin(Px(kNotePadding + 5));
            format.setRightMargin(Px(kNotePadding));
            format.setTopMargin(kNotePadding + 4);
            format.setBottomMargin(kNotePadding + 8);
            format.setAlignment(Qt::AlignLeft);
            notes_.append(block.blockNumber());
        }
        afterFigure = figure;

        QTextCursor(block).setBlockFormat(format);
        SetBlockCharFormat(block, chars);
        MonospaceCode(block);
    }
}

void ManualDocument::MonospaceCode(const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().fontFixedPitch())
            continue;
        QTextCursor code(&document_);
        code.setPosition(fragment.position());
        code.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        QTextCharFormat mono;
        mono.setFontFamilies({kMonoFamily});
        code.mergeCharFormat(mono);
    }
}

void ManualDocument::StyleTables() {
    QList<QTextTable*> tables;
    QList<QTextBlock> leadIns; // the text block before each table
    QTextBlock before;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        QTextTable* table = QTextCursor(block).currentTable();
        if (table && !tables.contains(table)) {
            tables.append(table);
            leadIns.append(before);
        }
        if (!table)
            before = block;
    }
    for (qsizetype i = 0; i < tables.size(); ++i) {
        QTextTable* table = tables[i];
        QTextTableFormat format = table->format();
        format.setBorder(0.75);
        format.setBorderBrush(kRuleColour);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(4);
        format.setHeaderRowCount(1);
        // Qt leaves out the bottom margin of the text above a table: a figure's caption would touch it.
        format.setTopMargin(
            std::max<qreal>(4, leadIns[i].isValid() ? leadIns[i].blockFormat().bottomMargin() : 0));
        format.setBottomMargin(12);
        format.setAlignment(Qt::AlignLeft);
        table->setFormat(format);
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(0, column);
            QTextCharFormat cellFormat = cell.format();
            cellFormat.setBackground(kTableHeaderBackground);
            cell.setFormat(cellFormat);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cursor.mergeCharFormat(bold);
        }
        // A table with an empty cell is part of a form, filled in by hand: the whole text width in
        // columns of one width, every cell ruled, and rows with room to write in.
        QList<int> blankRows;
        for (int row = 1; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                QTextCursor text = cell.firstCursorPosition();
                text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                if (text.selectedText().trimmed().isEmpty()) {
                    blankRows.append(row);
                    break;
                }
            }
        }
        if (blankRows.isEmpty())
            continue;
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setColumnWidthConstraints(QList<QTextLength>(
            table->columns(), QTextLength(QTextLength::PercentageLength, 100.0 / table->columns())));
        table->setFormat(format);
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.setBorder(0.75);
                cellFormat.setBorderBrush(kRuleColour);
                cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                if (blankRows.contains(row)) {
                    cellFormat.setTopPadding(kFormRowPadding);
                    cellFormat.setBottomPadding(kFormRowPadding);
                }
                cell.setFormat(cellFormat);
            }
        }
    }
}

void ManualDocument::ShrinkJoiners() {
    // The body font has no word joiner; the fallback font that draws it would make its line taller than
    // the others. At a tiny size it still joins and takes no room.
    QTextCharFormat tiny;
    tiny.setFontPointSize(1);
    for (QTextCursor joiner = document_.find(QString(QChar(0x2060))); !joiner.isNull();
         joiner = document_.find(QString(QChar(0x2060)), joiner))
        joiner.mergeCharFormat(tiny);
}

// The block's bounding rectangle starts where the block was placed; the layout moves lines that would
// cross the foot of a page down to the next page, so the lines tell where the text really is.
qreal ManualDocument::FirstLineTop(const QTextBlock& block) const {
    const QTextLayout* layout = block.layout();
    const QRectF rect = document_.documentLayout()->blockBoundingRect(block);
    if (!layout || layout->lineCount() == 0)
        return rect.top();
    return rect.top() + layout->lineAt(0).y();
}

// The top of the block's line with that index, or of its last line when it has fewer.
qreal ManualDocument::LineTop(const QTextBlock& block, int line) const {
    const QTextLayout* layout = block.layout();
    const QRectF rect = document_.documentLayout()->blockBoundingRect(block);
    if (!layout || layout->lineCount() == 0)
        return rect.top();
    return rect.top() + layout->lineAt(std::min(line, layout->lineCount() - 1)).y();
}

qreal ManualDocument::LastLineBottom(const QTextBlock& block) const {
    const QTextLayout* layout = block.layout();
    const QRectF rect = document_.documentLayout()->blockBoundingRect(block);
    if (!layout || layout->lineCount() == 0)
        return rect.bottom();
    const QTextLine last = layout->lineAt(layout->lineCount() - 1);
    return rect.top() + last.y() + last.height();
}

QRectF ManualDocument::LinesRect(const QTextBlock& block) const {
    const QTextLayout* layout = block.layout();
    const QPointF origin = document_.documentLayout()->blockBoundingRect(block).topLeft();
    QRectF rect;
    for (int i = 0; layout && i < layout->lineCount(); ++i)
        rect |= layout->lineAt(i).rect().translated(origin);
    return rect;
}

qreal ManualDocument::Px(qreal pixels) const {
    return pixels * document_.documentLayout()->paintDevice()->logicalDpiY() / 96.0;
}

int ManualDocument::PageAt(qreal y) const {
    return static_cast<int>(std::floor(y / textArea_.height()));
}

QTextTable* ManualDocument::TableStartingAt(const QTextBlock& block) const {
    QTextTable* table = QTextCursor(block).currentTable();
    return table && table->cellAt(0, 0).firstCursorPosition().block() == block ? table : nullptr;
}

bool ManualDocument::HasPageBreakBefore(const QTextBlock& block) const {
    const QTextFormat::PageBreakFlags policy = TableStartingAt(block)
                                                   ? TableStartingAt(block)->format().pageBreakPolicy()
                                                   : block.blockFormat().pageBreakPolicy();
    return policy & QTextFormat::PageBreak_AlwaysBefore;
}

void ManualDocument::SetPageBreakBefore(const QTextBlock& block, bool on) {
    const QTextFormat::PageBreakFlags policy =
        on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto;
    if (QTextTable* table = TableStartingAt(block)) {
        QTextTableFormat format = table->format();
        format.setPageBreakPolicy(policy);
        table->setFormat(format);
        return;
    }
    QTextBlockFormat format = block.blockFormat();
    format.setPageBreakPolicy(policy);
    QTextCursor(block).setBlockFormat(format);
}

bool ManualDocument::NeedsNewPage(const QTextBlock& block) const {
    if (HasPageBreakBefore(block))
        return false;
    const int here = PageAt(FirstLineTop(block) + 0.5);
    const bool split = PageAt(LastLineBottom(block) - 0.5) != here;

    if (keepWithNext_.contains(block.blockNumber())) {
        // What follows comes along with at least its first two lines: a heading with a single line under
        // it at the foot of a page reads as a heading left behind.
        const QTextBlock next = block.next();
        if (next.isValid() &&
            (split || PageAt(LineTop(next, 0) + 0.5) != here || PageAt(LineTop(next, 1) + 0.5) != here))
            return true;
    }
    if (QTextTable* table = TableStartingAt(block)) {
        // Short tables stay on one page; long ones may run on, with their heading row repeated. The
        // frame counts, not just the text: Qt repeats the heading row on the next page as soon as the
        // table's bottom border crosses the page, even with no row left to show there.
        qreal bottom = document_.documentLayout()->frameBoundingRect(table).bottom();
        for (int column = 0; column < table->columns(); ++column) {
            const QTextBlock last = table->cellAt(table->rows() - 1, column).lastCursorPosition().block();
            bottom = std::max(bottom, LastLineBottom(last));
        }
        return PageAt(bottom - 0.5) != here && bottom - FirstLineTop(block) < textArea_.height() * 0.75;
    }
    if (QTextList* list = block.textList(); list && list->itemNumber(block) == 0) {
        // Short lists are read as a whole.
        const QTextBlock last = list->item(list->count() - 1);
        const qreal bottom = LastLineBottom(last);
        return PageAt(bottom - 0.5) != here && bottom - FirstLineTop(block) < textArea_.height() / 3;
    }
    const bool inTable = QTextCursor(block).currentTable() != nullptr;
    if (!inTable && IsObjectOnly(block)) {
        // A drawing the layout had to push down would also leave a stray slice of itself on the page
        // before; give it a clean page instead.
        const QTextLayout* layout = block.layout();
        return layout && layout->lineCount() > 0 && layout->lineAt(0).y() > 0.5;
    }
    // Notes are read as a whole.
    return !inTable && split && block.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) > 0;
}

void ManualDocument::Paginate() {
    // Qt lays text out on pages but knows no "keep with next" or "keep together": push the first block
    // that breaks such a rule to a new page and lay out again, until nothing moves. A block pushed
    // earlier that now follows a pushed block loses its own break, or the pair would leave a page with
    // one line on it.
    QSet<int> pushed;
    for (int round = 0; round < 500; ++round) {
        QTextBlock culprit;
        for (QTextBlock block = document_.begin(); block.isValid() && !culprit.isValid();
             block = block.next()) {
            if (NeedsNewPage(block))
                culprit = block;
        }
        if (!culprit.isValid())
            return;
        SetPageBreakBefore(culprit, true);
        pushed.insert(culprit.blockNumber());
        for (int next = culprit.blockNumber() + 1; pushed.contains(next); ++next) {
            SetPageBreakBefore(document_.findBlockByNumber(next), false);
            pushed.remove(next);
        }
    }
    throw std::runtime_error("paginating the manual did not settle");
}

void ManualDocument::SplitBlocksAtPageBreaks() {
    // Qt draws a paragraph that runs on from the page before with its last line there as well, outside
    // the page's clip: invisible on paper, but a search finds it in the PDF's text. Splitting such a
    // paragraph where the page breaks leaves every block's lines on one page; the lines stay where they
    // were.
    struct Split {
        int block;
        int position;
    };
    QList<Split> splits;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout || QTextCursor(block).currentTable())
            continue;
        const qreal top = document_.documentLayout()->blockBoundingRect(block).top();
        for (int i = 1; i < layout->lineCount(); ++i) {
            if (PageAt(top + layout->lineAt(i).y() + 0.5) != PageAt(top + layout->lineAt(i - 1).y() + 0.5))
                splits.prepend({block.blockNumber(), block.position() + layout->lineAt(i).textStart()});
        }
    }
    const int pages = PageCount();
    for (const Split& split : std::as_const(splits)) {
        QTextCursor cursor(&document_);
        cursor.setPosition(split.position);
        QTextBlockFormat head = cursor.blockFormat();
        QTextBlockFormat tail = head;
        head.setBottomMargin(0);
        tail.setTopMargin(0);
        tail.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        cursor.setBlockFormat(head);
        QTextList* list = cursor.currentList();
        cursor.insertBlock(tail, cursor.charFormat());
        if (list) {
            // The rest of a list item goes on under its text, without a number of its own.
            list->remove(cursor.block());
            QTextBlockFormat indented = cursor.blockFormat();
            indented.setIndent(list->format().indent());
            cursor.setBlockFormat(indented);
        }
        for (int& note : notes_) {
            if (note > split.block)
                ++note;
        }
    }
    if (PageCount() != pages)
        throw std::runtime_error("splitting paragraphs at the page breaks moved the text");
}

int ManualDocument::PageCount() const {
    return document_.pageCount();
}

QList<ManualDocument::Heading> ManualDocument::Headings() const {
    QList<Heading> result;
    int lastPageUsed = -1;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const qreal top = FirstLineTop(block);
        const int page = PageAt(top + 0.5);
        if (level > 0) {
            // The outline and the contents show the title as written, without the marks that hold
            // its expressions together on a line.
            const QString title = block.text().remove(QChar(0x2060)).replace(QChar(0x00A0), u' ').trimmed();
            result.append({level, title, page, top - page * textArea_.height(), page > lastPageUsed});
        }
        lastPageUsed = std::max(lastPageUsed, PageAt(LastLineBottom(block) - 0.5));
    }
    return result;
}

void ManualDocument::DrawPage(QPainter& painter, int page) const {
    painter.save();
    const QRectF area(QPointF(0, page * textArea_.height()), textArea_);
    painter.setClipRect(QRectF(QPointF(0, 0), textArea_));
    painter.translate(0, -area.top());
    // Qt draws a line that only touches the clip; a line of the next page starts right at this one's
    // foot, so the clip stays a hair inside the page.
    const qreal hair = Px(0.1);

    for (const int number : notes_) {
        const QTextBlock block = document_.findBlockByNumber(number);
        const QRectF text = LinesRect(block);
        if (!text.intersects(area))
            continue;
        const QRectF box =
            text.adjusted(-Px(kNotePadding + 2), -Px(kNotePadding), Px(kNotePadding), Px(kNotePadding));
        painter.fillRect(box, kNoteBackground);
        painter.fillRect(QRectF(box.topLeft(), QSizeF(Px(3), box.height())), kNoteAccent);
    }

    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = area.adjusted(0, hair, 0, -hair);
    context.palette.setColor(QPalette::Text, Qt::black);
    document_.documentLayout()->draw(&painter, context);
    painter.restore();
}
