// The built manual as a reader meets it: a side panel with every chapter and section, contents lines
// that take the reader to their page, and pages that a PDF reader shows without complaint.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFOutlineObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Blanks of any kind collapsed to one space, so a heading matches however the text was laid out.
std::string Collapse(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

struct Heading {
    std::string title;
    std::vector<std::string> sections;
};

// The chapters ("# ") and sections ("## ") of the manual's source, in order.
std::vector<Heading> SourceHeadings() {
    std::istringstream lines(ReadFile(MANUAL_SOURCE));
    std::vector<Heading> chapters;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("# ", 0) == 0)
            chapters.push_back({line.substr(2), {}});
        else if (line.rfind("## ", 0) == 0 && !chapters.empty())
            chapters.back().sections.push_back(line.substr(3));
    }
    return chapters;
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// A folder of the running test's own: ctest runs the tests of this file side by side.
std::filesystem::path TestFolder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) /
        ("manual-pdf-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

ToolRun RunTool(const std::string& command) {
    const std::filesystem::path dir = TestFolder("run");
    const std::filesystem::path out = dir / "stdout";
    const std::filesystem::path err = dir / "stderr";
    const int status = std::system((command + " >" + out.string() + " 2>" + err.string()).c_str());
    return {status, ReadFile(out), ReadFile(err)};
}

std::string PageText(int page) {
    const std::string n = std::to_string(page);
    const ToolRun run =
        RunTool(std::string(PDFTOTEXT) + " -f " + n + " -l " + n + " \"" + MANUAL_PDF + "\" -");
    EXPECT_EQ(run.status, 0) << run.err;
    return Collapse(run.out);
}

class ManualPdf : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(MANUAL_PDF)) << MANUAL_PDF;
        pdf_.processFile(MANUAL_PDF);
        int number = 1;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf_).getAllPages())
            pageNumbers_[page.getObjectHandle().getObjGen()] = number++;
    }

    // The page (from 1) a destination [page /XYZ left top zoom] opens; 0 when it names none.
    int PageOf(QPDFObjectHandle destination) {
        if (destination.isName() || destination.isString())
            destination = QPDFOutlineDocumentHelper(pdf_).resolveNamedDest(destination);
        if (!destination.isArray() || destination.getArrayNItems() < 1)
            return 0;
        const auto it = pageNumbers_.find(destination.getArrayItem(0).getObjGen());
        return it == pageNumbers_.end() ? 0 : it->second;
    }

    QPDF pdf_;
    std::map<QPDFObjGen, int> pageNumbers_;
};

TEST_F(ManualPdf, OutlineHasEveryChapterAndSectionOpeningItsPage) {
    const std::vector<Heading> chapters = SourceHeadings();
    ASSERT_GE(chapters.size(), 12u);
    QPDFOutlineDocumentHelper outline(pdf_);
    ASSERT_TRUE(outline.hasOutlines()) << "the PDF has no outline";
    std::vector<QPDFOutlineObjectHelper> top = outline.getTopLevelOutlines();
    ASSERT_EQ(top.size(), chapters.size());

    int previousPage = 0;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        SCOPED_TRACE(chapters[i].title);
        EXPECT_EQ(top[i].getTitle(), chapters[i].title);
        std::vector<QPDFOutlineObjectHelper> kids = top[i].getKids();
        ASSERT_EQ(kids.size(), chapters[i].sections.size());
        std::vector<std::pair<std::string, QPDFOutlineObjectHelper*>> items{{chapters[i].title, &top[i]}};
        for (std::size_t k = 0; k < kids.size(); ++k) {
            EXPECT_EQ(kids[k].getTitle(), chapters[i].sections[k]);
            items.emplace_back(chapters[i].sections[k], &kids[k]);
        }
        for (const auto& [title, item] : items) {
            const int page = PageOf(item->getDest());
            ASSERT_GT(page, 0) << title << ": no page";
            EXPECT_GE(page, previousPage) << title << " opens a page before the heading above it";
            previousPage = page;
            EXPECT_NE(PageText(page).find(Collapse(title)), std::string::npos)
                << title << " is not on page " << page;
        }
    }
}

// The page's text as pdftotext reads it, one trimmed non-empty line after another: the running head's
// two parts come first, then the body.
std::vector<std::string> PageLines(int page) {
    const std::string n = std::to_string(page);
    const ToolRun run =
        RunTool(std::string(PDFTOTEXT) + " -f " + n + " -l " + n + " \"" + MANUAL_PDF + "\" -");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream text(run.out);
    for (std::string line; std::getline(text, line);) {
        line = std::regex_replace(line, std::regex(R"(^\s+|\s+$)"), "");
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

TEST_F(ManualPdf, RunningHeadNamesTheChapterTheReaderIsInAtTheTopOfThePage) {
    std::vector<std::pair<int, std::string>> chapters;
    for (QPDFOutlineObjectHelper& chapter : QPDFOutlineDocumentHelper(pdf_).getTopLevelOutlines())
        chapters.emplace_back(PageOf(chapter.getDest()), chapter.getTitle());
    ASSERT_FALSE(chapters.empty());

    for (int page = chapters.front().first; page <= static_cast<int>(pageNumbers_.size()); ++page) {
        const std::vector<std::string> lines = PageLines(page);
        ASSERT_GE(lines.size(), 3u) << "page " << page;
        // A chapter that opens the page names it; otherwise the chapter that began on an earlier page.
        std::string expected;
        for (const auto& [start, title] : chapters) {
            if (start < page || (start == page && lines[2] == title))
                expected = title;
        }
        EXPECT_EQ(lines[1], expected) << "page " << page;
    }
}

TEST_F(ManualPdf, ContentsLinesLinkToTheirHeadings) {
    // Each contents line, and nothing else, links where the outline entry of its heading goes.
    std::vector<int> outlinePages;
    for (QPDFOutlineObjectHelper& chapter : QPDFOutlineDocumentHelper(pdf_).getTopLevelOutlines()) {
        outlinePages.push_back(PageOf(chapter.getDest()));
        for (QPDFOutlineObjectHelper& section : chapter.getKids())
            outlinePages.push_back(PageOf(section.getDest()));
    }
    ASSERT_FALSE(outlinePages.empty());

    std::vector<int> linkPages;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf_).getAllPages()) {
        for (QPDFAnnotationObjectHelper& annotation : page.getAnnotations("/Link")) {
            // Web and mail addresses in the text are links out of the document.
            if (!annotation.getObjectHandle().hasKey("/Dest"))
                continue;
            const int number = pageNumbers_[page.getObjectHandle().getObjGen()];
            EXPECT_TRUE(PageText(number).find("Содержание") != std::string::npos)
                << "a link on page " << number << ", which is not a contents page";
            linkPages.push_back(PageOf(annotation.getObjectHandle().getKey("/Dest")));
        }
    }
    EXPECT_EQ(linkPages, outlinePages);
}

TEST_F(ManualPdf, ShortExpressionsAreNeverBrokenAcrossLines) {
    // "|Z − Δ|" with its bar left at the end of a line, or "1–" there and "2 мм" on the next, misleads the
    // reader; so does a number on one line and its unit on the next.
    const ToolRun run = RunTool(std::string(PDFTOTEXT) + " \"" + MANUAL_PDF + "\" -");
    ASSERT_EQ(run.status, 0) << run.err;
    // pdftotext gives no-break spaces back as plain or no-break ones: read both as a space.
    const std::string text = std::regex_replace(run.out, std::regex("\xC2\xA0"), " ");
    // Where a line break falls, pdftotext may or may not leave a space: count the expressions with every
    // blank taken out, then those that stand whole on one line.
    const std::regex blanks(R"([ \n\f]+)");
    const std::string squeezed = std::regex_replace(text, blanks, "");

    for (const std::string expression :
         {"|Z|", "|Y|", "|Z + Δ|", "|Z − Δ|", "|Y − Δ|", "1–2 мм", "0,02–0,03 мм", "0,2–0,5 мм"}) {
        SCOPED_TRACE(expression);
        const std::string bare = std::regex_replace(expression, blanks, "");
        std::size_t whole = 0;
        for (auto at = squeezed.find(bare); at != std::string::npos; at = squeezed.find(bare, at + 1))
            ++whole;
        EXPECT_GT(whole, 0u) << "the manual no longer has it: the check would pass for nothing";
        std::size_t onOneLine = 0;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            line = std::regex_replace(line, std::regex(R"([ \f]+)"), " ");
            for (auto at = line.find(expression); at != std::string::npos; at = line.find(expression, at + 1))
                ++onOneLine;
        }
        EXPECT_EQ(onOneLine, whole) << "broken across lines " << whole - onOneLine << " time(s)";
    }

    std::smatch split;
    EXPECT_FALSE(std::regex_search(text, split, std::regex(R"(\S*\d,?\n+мм\S*)")))
        << "a number and its unit on two lines: " << split.str();
}

TEST_F(ManualPdf, PopplerReadsAndDrawsEveryPageWithoutAWord) {
    // A reader built on poppler warns about broken drawing operators ("No current point in closepath")
    // on stderr; the manual must not make it say anything.
    const ToolRun text = RunTool(std::string(PDFTOTEXT) + " \"" + MANUAL_PDF + "\" -");
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");
    const std::filesystem::path images = TestFolder("pages");
    const ToolRun draw = RunTool(std::string(PDFTOPPM) + " -r 20 \"" + MANUAL_PDF + "\" \"" +
                                 (images / "page").string() + "\"");
    EXPECT_EQ(draw.status, 0);
    EXPECT_EQ(draw.err, "");
    EXPECT_EQ(static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(images),
                                                     std::filesystem::directory_iterator())),
              pageNumbers_.size())
        << "every page drawn";
}

} // namespace
