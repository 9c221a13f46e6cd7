// The user manual's worked examples must be what the program itself computes and prints: the inputs and
// the printed results are read from the manual's source text, the tables after the "example…:" markers,
// and recomputed with the core; the drawing of the window must show the variant "2" example. The built PDF is
// checked for being a real, complete document.

#include "calc/Alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A cell as the reader sees it: Markdown emphasis removed, blanks at the ends trimmed.
std::string CellText(std::string cell) {
    for (auto pos = cell.find("**"); pos != std::string::npos; pos = cell.find("**"))
        cell.erase(pos, 2);
    return Trim(cell);
}

Row SplitRow(const std::string& line) {
    Row cells;
    std::string body = Trim(line);
    body = body.substr(1, body.size() - (body.back() == '|' ? 2 : 1));
    std::istringstream stream(body);
    for (std::string cell; std::getline(stream, cell, '|');)
        cells.push_back(CellText(cell));
    return cells;
}

// The Markdown table right after the marker comment: its header row first, then the data rows.
std::vector<Row> TableAfterMarker(const std::string& text, const std::string& marker) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line) && Trim(line) != "<!-- " + marker + " -->") {
    }
    std::vector<Row> rows;
    while (std::getline(lines, line)) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() && rows.empty())
            continue;
        if (trimmed.empty() || trimmed.front() != '|')
            break;
        if (trimmed.find("---") == std::string::npos)
            rows.push_back(SplitRow(trimmed));
    }
    return rows;
}

// "L1, мм" names the field L1.
std::string FieldName(const std::string& label) {
    return Trim(label.substr(0, label.find(',')));
}

std::size_t ColumnOf(const Row& header, const std::string& title) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == title)
            return i;
    }
    ADD_FAILURE() << "no column \"" << title << "\" in the results table";
    return 0;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using ResultMap = std::map<std::string, double>;

ResultMap Results(const calc::AlignmentResult& result) {
    return {{"Z1", result.Z1}, {"Z2", result.Z2}, {"Y1", result.Y1}, {"Y2", result.Y2}};
}

// The manual is written for Russian regional settings, with a decimal comma.
class ManualExample : public ::testing::Test {
protected:
    void SetUp() override {
        previousSeparator_ = calc::DecimalSeparator();
        calc::SetDecimalSeparator(U',');
        source_ = ReadFile(MANUAL_SOURCE);
        ASSERT_FALSE(source_.empty()) << "cannot read " << MANUAL_SOURCE;
    }
    void TearDown() override { calc::SetDecimalSeparator(previousSeparator_); }

    // An example's input ("<example>:input"), read exactly as the program would read the typed texts.
    calc::AlignmentInput Input(const std::string& example) const {
        const std::vector<Row> rows = TableAfterMarker(source_, example + ":input");
        std::map<std::string, double> values;
        std::optional<int> variant;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const std::string name = FieldName(rows[i].at(0));
            const std::string& typed = rows[i].at(1);
            if (name == "Вариант") {
                EXPECT_TRUE(typed == "1" || typed == "2") << "variant \"" << typed << "\"";
                variant = typed == "1" ? 0 : 1;
                continue;
            }
            const std::optional<double> value = calc::ParseNumber(typed);
            EXPECT_TRUE(value.has_value()) << name << ": the program would not read \"" << typed << "\"";
            EXPECT_TRUE(values.emplace(name, value.value_or(0.0)).second) << name << " appears twice";
        }
        EXPECT_TRUE(variant.has_value()) << example << " names no variant";
        EXPECT_EQ(values.size(), 11u) << example << " must give all eleven fields";
        const auto field = [&](const char* name) {
            const auto it = values.find(name);
            EXPECT_NE(it, values.end()) << example << " lacks " << name;
            return it == values.end() ? 0.0 : it->second;
        };
        return {field("L1"), field("L2"), field("R"),  field("R1"), field("R2"), field("R3"),
                field("R4"), field("A1"), field("A2"), field("A3"), field("A4"), variant.value_or(1)};
    }

    // The "Программа выводит" column of a results table, by result name.
    std::map<std::string, std::string> Printed(const std::string& marker) const {
        const std::vector<Row> rows = TableAfterMarker(source_, marker);
        EXPECT_EQ(rows.size(), 5u) << marker << ": a header and the rows Z1, Z2, Y1, Y2";
        std::map<std::string, std::string> printed;
        if (rows.empty())
            return printed;
        const std::size_t column = ColumnOf(rows[0], "Программа выводит");
        for (std::size_t i = 1; i < rows.size(); ++i)
            printed.emplace(FieldName(rows[i].at(0)), rows[i].at(column));
        return printed;
    }

    std::string source_;

private:
    char32_t previousSeparator_ = U'.';
};

// Each worked example: "example2" is the variant "2" example the window drawing shows, "example1" the same
// machines measured in variant "1".
class ManualWorkedExample : public ManualExample, public ::testing::WithParamInterface<const char*> {};

TEST_P(ManualWorkedExample, PrintedResultsAndAdviceMatchTheComputation) {
    const std::string example = GetParam();
    const calc::AlignmentInput input = Input(example);
    calc::AlignmentResult result{};
    ASSERT_NO_THROW(result = calc::ComputeAlignment(input));
    const ResultMap computed = Results(result);

    const std::vector<Row> rows = TableAfterMarker(source_, example + ":results");
    ASSERT_EQ(rows.size(), 5u) << "the results table must have a header and the rows Z1, Z2, Y1, Y2";
    const std::size_t printedColumn = ColumnOf(rows[0], "Программа выводит");
    const std::size_t adviceColumn = ColumnOf(rows[0], "Что сделать");

    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string name = FieldName(rows[i].at(0));
        SCOPED_TRACE(name);
        const auto value = computed.find(name);
        ASSERT_NE(value, computed.end()) << "unknown result " << name;
        const std::string printed = rows[i].at(printedColumn);
        EXPECT_EQ(printed, calc::FormatCorrection(value->second));

        // The advice must carry the amount and turn the sign the right way: a positive Z foot stands
        // too high (shims out), a positive Y foot sits towards position 2 (move it towards 4).
        const std::string& advice = rows[i].at(adviceColumn);
        const std::string amount = printed.front() == '-' ? printed.substr(1) : printed;
        EXPECT_TRUE(Contains(advice, amount)) << advice;
        EXPECT_TRUE(Contains(advice, name.back() == '1' ? "передн" : "задн")) << advice;
        ASSERT_NE(value->second, 0.0) << "an example result of zero shows no direction";
        const bool positive = value->second > 0;
        if (name.front() == 'Z')
            EXPECT_TRUE(Contains(advice, positive ? "убрать" : "добавить")) << advice;
        else
            EXPECT_TRUE(Contains(advice, positive ? "в сторону положения 4" : "в сторону положения 2"))
                << advice;
    }
}

TEST_P(ManualWorkedExample, WorkedOutLinesEndWithThePrintedResults) {
    const std::string example = GetParam();
    const ResultMap computed = Results(calc::ComputeAlignment(Input(example)));

    // "- Z1 = ((0,00 − (−0,10)) + …) / 2 = 0,13;" — the prose uses the typographic minus. Only the lines
    // of this example count: up to the next marker or heading.
    const std::regex line(R"(^- ([ZY][12]) = .* = (\S+?)[;.]\s*$)");
    std::map<std::string, std::string> shown;
    const std::string marker = "<!-- " + example + ":results -->";
    ASSERT_NE(source_.find(marker), std::string::npos) << marker;
    std::istringstream lines(source_.substr(source_.find(marker) + marker.size()));
    for (std::string text; std::getline(lines, text);) {
        if (text.rfind("<!--", 0) == 0 || text.rfind("#", 0) == 0)
            break;
        std::smatch match;
        if (!std::regex_match(text, match, line))
            continue;
        const bool first =
            shown.emplace(match[1], std::regex_replace(match[2].str(), std::regex("−"), "-")).second;
        EXPECT_TRUE(first) << match[1] << " is worked out twice";
    }
    ASSERT_EQ(shown.size(), 4u) << "the example must work out Z1, Z2, Y1 and Y2";
    for (const auto& [name, value] : computed)
        EXPECT_EQ(shown[name], calc::FormatCorrection(value)) << name;
}

TEST_P(ManualWorkedExample, ReadingsPassTheManualsPlausibilityCheck) {
    // The manual tells the reader its example readings are consistent; they must be.
    const calc::AlignmentInput in = Input(GetParam());
    EXPECT_NEAR(in.R1 + in.R3, in.R2 + in.R4, 0.02);
    EXPECT_NEAR(in.A1 + in.A3, in.A2 + in.A4, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Variants, ManualWorkedExample, ::testing::Values("example2", "example1"));

TEST_F(ManualExample, BothVariantsOfTheSameMachinesGiveTheSameCorrections) {
    // The variant "1" example measures the machines of the variant "2" example again: the same
    // misalignment, so the same corrections, printed and computed.
    EXPECT_EQ(Printed("example1:results"), Printed("example2:results"));
    const ResultMap first = Results(calc::ComputeAlignment(Input("example1")));
    const ResultMap second = Results(calc::ComputeAlignment(Input("example2")));
    for (const auto& [name, value] : first)
        EXPECT_EQ(calc::FormatCorrection(value), calc::FormatCorrection(second.at(name))) << name;
    // Same machines: L measured from the other hub's rim differs by one constant for both feet.
    const calc::AlignmentInput v1 = Input("example1");
    const calc::AlignmentInput v2 = Input("example2");
    EXPECT_DOUBLE_EQ(v1.L2 - v2.L2, v1.L1 - v2.L1);
    EXPECT_EQ(v1.variant, 0);
    EXPECT_EQ(v2.variant, 1);
}

// The manual's warnings show what a mistake makes the program print: a table of those results after each
// marker, recomputed here from the example's input with the mistake made.
struct Mistake {
    const char* marker;
    const char* example;
    calc::AlignmentInput (*make)(calc::AlignmentInput);

    friend void PrintTo(const Mistake& mistake, std::ostream* out) { *out << mistake.marker; }
};

class ManualMistake : public ManualExample, public ::testing::WithParamInterface<Mistake> {};

TEST_P(ManualMistake, TableShowsWhatTheProgramPrints) {
    const Mistake& mistake = GetParam();
    const ResultMap correct = Results(calc::ComputeAlignment(Input(mistake.example)));
    const ResultMap wrong = Results(calc::ComputeAlignment(mistake.make(Input(mistake.example))));
    const std::map<std::string, std::string> printed = Printed(mistake.marker);
    ASSERT_EQ(printed.size(), 4u);
    bool differs = false;
    for (const auto& [name, value] : wrong) {
        EXPECT_EQ(printed.at(name), calc::FormatCorrection(value)) << name;
        differs = differs || calc::FormatCorrection(value) != calc::FormatCorrection(correct.at(name));
    }
    EXPECT_TRUE(differs) << "the mistake must show in the results";
}

INSTANTIATE_TEST_SUITE_P(
    Warnings, ManualMistake,
    ::testing::Values(
        // The back face of the hub read and the A readings typed as read: every A has the other sign.
        Mistake{"example2:back-face", "example2",
                [](calc::AlignmentInput in) {
                    in.A1 = -in.A1;
                    in.A2 = -in.A2;
                    in.A3 = -in.A3;
                    in.A4 = -in.A4;
                    return in;
                }},
        // Variant "1" readings typed with variant "2" left selected.
        Mistake{"example1:wrong-variant", "example1",
                [](calc::AlignmentInput in) {
                    in.variant = 1 - in.variant;
                    return in;
                }}),
    [](const ::testing::TestParamInfo<Mistake>& info) {
        return info.index == 0 ? "BackFace" : "WrongVariant";
    });

TEST_F(ManualExample, WindowDrawingShowsTheExample) {
    // The drawing of the calculator window shows the example after F9: every field as in the tables.
    const std::string svg = ReadFile(MANUAL_WINDOW_DRAWING);
    ASSERT_FALSE(svg.empty()) << "cannot read " << MANUAL_WINDOW_DRAWING;
    std::map<std::string, std::string> shown;
    const std::regex field(R"re(id="value-(\w+)"[^>]*>([^<]*)<)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), field); it != std::sregex_iterator(); ++it)
        shown.emplace((*it)[1], (*it)[2]);

    std::map<std::string, std::string> expected;
    for (const char* table : {"example2:input", "example2:results"}) {
        const std::vector<Row> rows = TableAfterMarker(source_, table);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const std::string name = FieldName(rows[i].at(0));
            expected[name == "Вариант" ? "variant" : name] = rows[i].at(1);
        }
    }
    EXPECT_EQ(expected.size(), 16u) << "variant, eleven inputs and four results";
    EXPECT_EQ(shown, expected);
}

TEST(ManualPdf, IsACompletePdfDocumentOfPlausibleLength) {
    const std::string pdf = ReadFile(MANUAL_PDF);
    ASSERT_FALSE(pdf.empty()) << "no manual at " << MANUAL_PDF;
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF", pdf.size() > 1024 ? pdf.size() - 1024 : 0), std::string::npos)
        << "the PDF is cut short";

    const std::regex pageObject(R"(/Type\s*/Page[^s])");
    const auto pages =
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), pageObject), std::sregex_iterator());
    // The page tree's root, whatever the order of its keys.
    std::smatch tree;
    ASSERT_TRUE(std::regex_search(pdf, tree, std::regex(R"(<<[^<>]*/Type\s*/Pages\b[^<>]*>>)")));
    std::smatch count;
    const std::string root = tree[0];
    ASSERT_TRUE(std::regex_search(root, count, std::regex(R"(/Count\s+(\d+))"))) << root;
    EXPECT_EQ(std::stol(count[1]), pages);
    // Title page, contents and twelve chapters with drawings: well over ten pages, not a runaway.
    EXPECT_GE(pages, 10);
    EXPECT_LE(pages, 40);
}

} // namespace
