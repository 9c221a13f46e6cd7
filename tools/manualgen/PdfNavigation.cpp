/*
 * Reopens a finished PDF with qpdf and writes it back with an outline tree and clickable areas.
 * The Add methods only record requests, so they can be called before the pages exist; page indexes
 * are checked in Apply(). Outline entries must arrive in document order, since a section is hung
 * under the chapter added last. Apply() uses the page heights from PagesOf() to turn positions
 * measured from the top into PDF coordinates, which run upwards.
 */
#include "PdfNavigation.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Object = QPDFObjectHandle;

struct Page {
    Object object;
    double height; // points
};

std::vector<Page> PagesOf(QPDF& pdf) {
    std::vector<Page> pages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
        pages.push_back({page.getObjectHandle(), box.ury - box.lly});
    }
    return pages;
}

const Page& PageAt(const std::vector<Page>& pages, int index) {
    // The message counts pages from 1, so index 12 is reported as page 13.
    if (index < 0 || static_cast<std::size_t>(index) >= pages.size())
        throw std::runtime_error("navigation: the PDF has no page " + std::to_string(index + 1));
    return pages[static_cast<std::size_t>(index)];
}

// Opens the page at that height, keeping the reader's zoom.
Object Destination(const std::vector<Page>& pages, int index, qreal top) {
    const Page& page = PageAt(pages, index);
    // On a page 842 points high with its lower edge at 0, a top of 48 becomes 794. The nulls leave
    // the horizontal position and the zoom unchanged.
    return Object::newArray({page.object, Object::newName("/XYZ"), Object::newNull(),
                             Object::newReal(page.height - top, 2), Object::newNull()});
}

// Links the items of one outline level under their parent; returns how many there are.
int LinkSiblings(Object parent, const std::vector<Object>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A handle copy still refers to the same PDF object, so these changes reach the document.
        // Of three items A, B and C, B gets A as /Prev and C as /Next, while A has no /Prev and C
        // no /Next.
        Object item = items[i];
        item.replaceKey("/Parent", parent);
        if (i > 0)
            item.replaceKey("/Prev", items[i - 1]);
        if (i + 1 < items.size())
            item.replaceKey("/Next", items[i + 1]);
    }
    if (!items.empty()) {
        parent.replaceKey("/First", items.front());
        parent.replaceKey("/Last", items.back());
    }
    return static_cast<int>(items.size());
}

} // namespace

void PdfNavigation::AddOutlineEntry(int level, const QString& title, int page, qreal top) {
    entries_.append({level, title, page, top});
}

void PdfNavigation::AddLink(int page, const QRectF& area, int targetPage, qreal targetTop) {
    links_.append({page, area, targetPage, targetTop});
}

QByteArray PdfNavigation::Apply(const QByteArray& input) const {
    try {
        QPDF pdf;
        // qpdf reads this memory in place, so input must stay alive and unchanged as long as pdf
        // does.
        pdf.processMemoryFile("manual", input.constData(), static_cast<std::size_t>(input.size()));
        const std::vector<Page> pages = PagesOf(pdf);

        // Chapters at the top, their sections under them, closed so the panel shows the chapters first.
        Object root = pdf.makeIndirectObject(Object::newDictionary());
        root.replaceKey("/Type", Object::newName("/Outlines"));
        std::vector<Object> chapters;
        std::vector<std::vector<Object>> sections;
        for (const Entry& entry : entries_) {
            Object item = pdf.makeIndirectObject(Object::newDictionary());
            item.replaceKey("/Title", Object::newUnicodeString(entry.title.toStdString()));
            item.replaceKey("/Dest", Destination(pages, entry.page, entry.top));
            // A section that comes before any chapter goes to the top level. sections[i] belongs
            // to chapters[i], so both grow together: levels 1, 2, 2, 1 give two chapters, with two
            // sections and none.
            if (entry.level <= 1 || chapters.empty()) {
                chapters.push_back(item);
                sections.emplace_back();
            } else {
                sections.back().push_back(item);
            }
        }
        for (std::size_t i = 0; i < chapters.size(); ++i) {
            // A negative count marks the item as closed: three sections give -3, and a chapter
            // without sections gets no key.
            if (const int count = LinkSiblings(chapters[i], sections[i]); count > 0)
                chapters[i].replaceKey("/Count", Object::newInteger(-count));
        }
        // Positive and counting the chapters alone, because sections under closed chapters are not
        // visible.
        root.replaceKey("/Count", Object::newInteger(LinkSiblings(root, chapters)));
        Object catalog = pdf.getRoot();
        catalog.replaceKey("/Outlines", root);
        catalog.replaceKey("/PageMode", Object::newName("/UseOutlines"));

        for (const Link& link : links_) {
            const Page& page = PageAt(pages, link.page);
            Object annotation = pdf.makeIndirectObject(Object::newDictionary());
            annotation.replaceKey("/Type", Object::newName("/Annot"));
            annotation.replaceKey("/Subtype", Object::newName("/Link"));
            // Flipping swaps the edges: on a page 842 points high, an area from 100 to 120 below
            // the top becomes 722 to 742.
            annotation.replaceKey("/Rect", Object::newArray(QPDFObjectHandle::Rectangle(
                                               link.area.left(), page.height - link.area.bottom(),
                                               link.area.right(), page.height - link.area.top())));
            // Without this entry the PDF default applies, a frame one point wide around the link.
            annotation.replaceKey("/Border", Object::newArray({Object::newInteger(0), Object::newInteger(0),
                                                               Object::newInteger(0)}));
            annotation.replaceKey("/Dest", Destination(pages, link.targetPage, link.targetTop));
            Object pageObject = page.object;
            Object annotations = pageObject.getKey("/Annots");
            // A new array must be stored in the page, or the link appended to it would be lost; an
            // existing one is extended.
            if (!annotations.isArray()) {
                annotations = Object::newArray();
                pageObject.replaceKey("/Annots", annotations);
            }
            annotations.appendItem(annotation);
        }

        QPDFWriter writer(pdf);
        // Memory output has to be chosen before write(), and the buffer can be fetched only after
        // it.
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> output = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(output->getBuffer()),
                          static_cast<qsizetype>(output->getSize()));
    } catch (const std::runtime_error&) {
        // qpdf's own QPDFExc is a runtime_error and passes through unchanged; other standard
        // exceptions are wrapped below, so callers need to handle one type.
        throw;
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("navigation: qpdf: ") + error.what());
    }
}
