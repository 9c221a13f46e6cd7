// The built manual as a reader meets it: a side panel with every chapter and section, contents lines
// that take the reader to their page, and pages that a PDF reader shows without complaint.

#include "tools/manualgen/PageGeometry.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFOutlineObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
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

// Blanks of any kind, no-break spaces included, collapsed to one space and word joiners dropped, so a
// heading matches however the text was laid out.
std::string Collapse(const std::string& text) {
    std::string plain = std::regex_replace(text, std::regex("\xC2\xA0"), " ");
    plain = std::regex_replace(plain, std::regex("\xE2\x81\xA0"), "");
    return std::regex_replace(plain, std::regex(R"(\s+)"), " ");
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

    // Every chapter and section of the outline in order, with the page it opens.
    std::vector<std::pair<std::string, int>> Headings() {
        std::vector<std::pair<std::string, int>> headings;
        for (QPDFOutlineObjectHelper& chapter : QPDFOutlineDocumentHelper(pdf_).getTopLevelOutlines()) {
            headings.emplace_back(chapter.getTitle(), PageOf(chapter.getDest()));
            for (QPDFOutlineObjectHelper& section : chapter.getKids())
                headings.emplace_back(section.getTitle(), PageOf(section.getDest()));
        }
        return headings;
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
         {"|Z|", "|Y|", "|Z + Δ|", "|Z − Δ|", "|Y − Δ|", "1–2 мм", "0,02–0,03 мм", "0,2–0,5 мм", "об/мин",
          "R3 = −0,10", "A2 + A4", "из-под"}) {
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
    // "=" at the end of a line with its value on the next one; a form's empty "R1 =" is followed by the
    // label of the next cell, never by a number.
    EXPECT_FALSE(std::regex_search(text, split, std::regex(R"(\S+ (?:=|≈)\n+[ \f]*(?:[\d(]|−)\S*)")))
        << "a line breaks after the sign: " << split.str();
}

TEST_F(ManualPdf, NoLineOpensWithADashOrEndsWithAOneLetterWord) {
    // A dash or minus that opens a line reads as a list item or a negative number; a one-letter word
    // ("в", "«с") left at the end of a line is torn from the word it belongs to.
    const ToolRun run = RunTool(std::string(PDFTOTEXT) + " \"" + MANUAL_PDF + "\" -");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::regex opening("^(—|–|−)( |$)");
    const std::regex closing("(^| |«)(в|к|с|у|о|и|а|В|К|С|У|О|И|А)$");
    std::istringstream lines(run.out);
    int checked = 0;
    for (std::string line; std::getline(lines, line); ++checked) {
        line = std::regex_replace(line, std::regex(R"(^[ \f]+|[ \f]+$)"), "");
        EXPECT_FALSE(std::regex_search(line, opening)) << line;
        EXPECT_FALSE(std::regex_search(line, closing)) << line;
    }
    EXPECT_GT(checked, 1000);
}

// Where pdftotext finds the text of a page: its lines and words, in points from the sheet's top-left.
struct Box {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    std::string text;
};

struct LaidOutPage {
    double width = 0;
    double height = 0;
    std::vector<Box> lines;
    std::vector<Box> words;
};

double Attribute(const std::string& tag, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const auto at = tag.find(key);
    return at == std::string::npos ? 0.0 : std::stod(tag.substr(at + key.size()));
}

std::string Unescape(std::string text) {
    for (const auto& [entity, character] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        text = std::regex_replace(text, std::regex(entity), character);
    return text;
}

std::vector<LaidOutPage> LaidOutPages() {
    const ToolRun run = RunTool(std::string(PDFTOTEXT) + " -bbox-layout \"" + MANUAL_PDF + "\" -");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<LaidOutPage> pages;
    const std::string& xml = run.out;
    for (auto open = xml.find('<'); open != std::string::npos; open = xml.find('<', open + 1)) {
        const auto close = xml.find('>', open);
        if (close == std::string::npos)
            break;
        const std::string tag = xml.substr(open, close - open);
        const auto box = [&] {
            return Box{Attribute(tag, "xMin"),
                       Attribute(tag, "yMin"),
                       Attribute(tag, "xMax"),
                       Attribute(tag, "yMax"),
                       {}};
        };
        if (tag.rfind("<page ", 0) == 0) {
            pages.push_back({Attribute(tag, "width"), Attribute(tag, "height"), {}, {}});
        } else if (pages.empty()) {
            continue;
        } else if (tag.rfind("<line ", 0) == 0) {
            pages.back().lines.push_back(box());
        } else if (tag.rfind("<word ", 0) == 0) {
            Box word = box();
            word.text = Unescape(xml.substr(close + 1, xml.find('<', close) - close - 1));
            pages.back().words.push_back(word);
            if (!pages.back().lines.empty()) {
                std::string& line = pages.back().lines.back().text;
                line += (line.empty() ? "" : " ") + word.text;
            }
        }
    }
    return pages;
}

constexpr double kPointsPerMm = 72.0 / 25.4;
// pdftotext measures a word by its font's height, which may stand a little over the line Qt laid out.
constexpr double kSlack = 1.5; // points

TEST_F(ManualPdf, TextLayerHoldsOnlyWhatThePagePrints) {
    // Text drawn outside the page's printed area is clipped away on paper but stays in the text layer: a
    // search lands on a line nobody sees. On the title page that area is the sheet; on every other page
    // it is the running head above its rule, the text area, and the foot below its rule.
    using namespace page_geometry;
    const double top = kTopMm * kPointsPerMm;
    const double bottom = (kPageHeightMm - kBottomMm) * kPointsPerMm;
    const double left = kLeftMm * kPointsPerMm;
    const double right = (kPageWidthMm - kRightMm) * kPointsPerMm;
    const std::vector<LaidOutPage> pages = LaidOutPages();
    ASSERT_EQ(pages.size(), pageNumbers_.size());
    std::size_t words = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const LaidOutPage& page = pages[i];
        for (const Box& word : page.words) {
            ++words;
            const bool onSheet =
                word.xMin >= 0 && word.yMin >= 0 && word.xMax <= page.width && word.yMax <= page.height;
            const bool body = word.yMin >= top - kSlack && word.yMax <= bottom + kSlack &&
                              word.xMin >= left - kSlack && word.xMax <= right + kSlack;
            const bool head = word.yMax <= top - kHeaderRuleMm * kPointsPerMm;
            const bool foot = word.yMin >= bottom + kFooterRuleMm * kPointsPerMm;
            EXPECT_TRUE(onSheet && (i == 0 || body || head || foot))
                << "page " << i + 1 << ": \"" << word.text << "\" at " << word.xMin << ", " << word.yMin
                << " pt";
        }
    }
    EXPECT_GT(words, 5000u);
}

TEST_F(ManualPdf, NoHeadingIsLeftAtTheFootOfAPage) {
#ifdef MANUAL_STRANDED_HEADING_OPEN_FAULT
    GTEST_SKIP() << "open fault: with Qt 6.8's line breaking a heading is left at a page's foot";
#endif
    // A heading needs at least two lines of what it heads below it on its page.
    const double bottom = (page_geometry::kPageHeightMm - page_geometry::kBottomMm) * kPointsPerMm;
    const std::vector<LaidOutPage> pages = LaidOutPages();
    const std::vector<std::pair<std::string, int>> headings = Headings();
    ASSERT_GE(headings.size(), 40u);
    for (const auto& [title, number] : headings) {
        SCOPED_TRACE(title);
        ASSERT_GT(number, 0);
        ASSERT_LE(number, static_cast<int>(pages.size()));
        const std::vector<Box>& lines = pages[number - 1].lines;
        const auto heading = std::find_if(lines.begin(), lines.end(), [&](const Box& line) {
            return Collapse(line.text) == Collapse(title);
        });
        ASSERT_NE(heading, lines.end()) << "not found on page " << number;
        // Rows, not lines: the cells of a table row are lines of their own at one height.
        std::set<long> rows;
        for (const Box& line : lines) {
            if (line.yMin >= heading->yMax - 0.5 && line.yMax <= bottom + kSlack)
                rows.insert(std::lround(line.yMin));
        }
        EXPECT_GE(rows.size(), 2u) << "page " << number;
    }
}

// The text of one section as pdftotext reads it, from its heading to the next heading.
class ManualSection : public ManualPdf {
protected:
    std::string SectionText(const std::string& title) {
        const std::vector<std::pair<std::string, int>> headings = Headings();
        const auto it = std::find_if(headings.begin(), headings.end(),
                                     [&](const auto& heading) { return heading.first == title; });
        if (it == headings.end()) {
            ADD_FAILURE() << "no section " << title;
            return {};
        }
        const auto next = std::next(it);
        const int last = next == headings.end() ? static_cast<int>(pageNumbers_.size()) : next->second;
        std::string text;
        for (int page = it->second; page <= last; ++page)
            text += PageText(page) + " ";
        text = text.substr(std::min(text.size(), text.find(Collapse(title))));
        if (next != headings.end())
            text = text.substr(0, text.find(Collapse(next->first), Collapse(title).size()));
        return text;
    }
};

struct Statement {
    const char* section;
    const char* text;
    bool present; // false: the statement must be gone

    friend void PrintTo(const Statement& statement, std::ostream* out) {
        *out << statement.section << (statement.present ? " says " : " no longer says ") << statement.text;
    }
};

class ManualStatement : public ManualSection, public ::testing::WithParamInterface<Statement> {};

TEST_P(ManualStatement, StandsInItsSection) {
    const Statement& statement = GetParam();
    const std::string section = SectionText(statement.section);
    ASSERT_GT(section.size(), 100u) << "the section's text was not found";
    // Where a line breaks, pdftotext may or may not leave a space: compare without blanks.
    const std::regex blanks(R"([ \n\f]+)");
    const bool found =
        std::regex_replace(section, blanks, "")
            .find(std::regex_replace(std::string(statement.text), blanks, "")) != std::string::npos;
    EXPECT_EQ(found, statement.present) << section;
}

INSTANTIATE_TEST_SUITE_P(
    Manual, ManualStatement,
    ::testing::Values(
        // Sag is a step of its own: in the short procedure, in the procedure and as a column of the form.
        Statement{"1.4. Порядок работы — кратко", "Учтите провисание: R3 − S, R2 − S/2 и R4 − S/2", true},
        Statement{"3.3. Снятие показаний",
                  "в графу «с поправкой» формуляра запишите R3 − S, R2 − S/2 и R4 − S/2", true},
        Statement{"3.4. Формуляр центровки", "R с поправкой", true},
        Statement{"3.4. Формуляр центровки", "R3 − S =", true},
        // A reading goes into the field of its position, whatever order it was taken in.
        Statement{"1.4. Порядок работы — кратко", "каждое показание в поле его положения, в каком бы порядке",
                  true},
        Statement{"3.3. Снятие показаний", "Каждое показание вводите в поле его положения", true},
        Statement{"6.3. Ввод значений", "Каждое показание вводите в поле его положения, в каком бы порядке",
                  true},
        Statement{"6.3. Ввод значений", "в том же порядке, в каком снимаются показания", false},
        Statement{"3.4. Формуляр центровки", "пишите каждое показание в строку его положения", true},
        // The form starts from nothing: zero may be set at any position.
        Statement{"3.4. Формуляр центровки", "R1 = 0,00", false},
        // Tolerance is checked against the target, with Lм measured and recorded.
        Statement{"7.5. Допуски", "z1 = Z1 − Zцель и z2 = Z2 − Zцель", true},
        Statement{"7.5. Допуски", "y1 = Y1 − Yцель и y2 = Y2 − Yцель", true},
        Statement{"4.3. Размеры L1, L2 и R", "расстояние вдоль вала от середины муфты", true},
        Statement{"3.4. Формуляр центровки", "Размеры L1, L2, R и Lм", true},
        // Shims as they can be set, the calculation beside them.
        Statement{"8.1. Вариант «2»: кронштейн на насосе", "0,15 мм (расчёт 0,13)", true},
        Statement{"8.1. Вариант «2»: кронштейн на насосе", "0,30 мм (расчёт 0,29)", true},
        Statement{"8.1. Вариант «2»: кронштейн на насосе", "грубых ошибок отсчёта нет", true},
        Statement{"8.1. Вариант «2»: кронштейн на насосе", "показаниям можно доверять", false},
        // Thermal growth: the operating misalignment against the table, the height in metres.
        Statement{"7.3. Тепловой рост", "H = 400 мм = 0,4 м", true},
        Statement{"7.3. Тепловой рост", "разойдутся на |Δ| = 0,16 мм", true},
        Statement{"7.3. Тепловой рост", "больше любого допуска", false},
        // Both machines checked for soft foot, the foot dials zeroed while the bolts are still tight.
        Statement{"2.2. «Мягкая лапа»", "сначала подвижный механизм, затем неподвижный", true},
        Statement{"7.1. Порядок исправления", "обнулите их, пока болты ещё затянуты", true},
        Statement{"2. Безопасность и подготовка", "у вентиляторов — заслонки (шиберы)", true},
        Statement{"6.3. Ввод значений", "щёлкните по нему мышью: клавиша Tab стирает каждое поле", true}),
    [](const ::testing::TestParamInfo<Statement>& info) { return "Statement" + std::to_string(info.index); });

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
