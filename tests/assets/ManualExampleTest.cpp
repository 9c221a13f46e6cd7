// The user manual's worked examples must be what the program itself computes and prints: the inputs and
// the printed results are read from the manual's source text, the tables after the "example…:" markers,
// and recomputed with the core; the drawing of the window must show the variant "2" example. The built PDF is
// checked for being a real, complete document.

#include "calc/Alignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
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

// The prose after a marker comment, up to the next marker or heading: the sentences a check reads its
// numbers from.
std::string TextAfterMarker(const std::string& text, const std::string& marker) {
    const std::string comment = "<!-- " + marker + " -->";
    const auto start = text.find(comment);
    if (start == std::string::npos) {
        ADD_FAILURE() << "no marker " << comment;
        return {};
    }
    std::istringstream lines(text.substr(start + comment.size()));
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("<!--", 0) == 0 || line.rfind("#", 0) == 0)
            break;
        section += line + "\n";
    }
    return section;
}

// A number as the manual prints it, with the typographic minus, read as the program reads a field.
double Number(std::string written) {
    written = std::regex_replace(written, std::regex("−"), "-");
    const std::optional<double> value = calc::ParseNumber(written);
    EXPECT_TRUE(value.has_value()) << "\"" << written << "\" is not a number";
    return value.value_or(std::nan(""));
}

// A value written the way the manual's prose writes it: two decimals, typographic minus.
std::string Prose(double value) {
    return std::regex_replace(calc::FormatCorrection(value), std::regex("-"), "−");
}

// The thermal growth example: the rule printed in the text, applied to the table of the two machines.
struct ThermalExample {
    double perMetreAndDegree = 0;
    double stationaryHeight = 0; // mm
    double stationaryGrowth = 0;
    double movableGrowth = 0;
    double Target() const { return movableGrowth - stationaryGrowth; }
};

class ManualThermalGrowth : public ManualExample {
protected:
    ThermalExample Example() const {
        ThermalExample example;
        // "ΔH ≈ 0,011 × H × ΔT", H in metres, ΔT in degrees.
        std::smatch rule;
        EXPECT_TRUE(std::regex_search(source_, rule, std::regex(R"(ΔH ≈ (\d+,\d+) × H × ΔT)")))
            << "the rule of thermal growth is not printed";
        example.perMetreAndDegree = rule.empty() ? 0.0 : Number(rule[1]);

        const std::vector<Row> rows = TableAfterMarker(source_, "thermal:example");
        EXPECT_EQ(rows.size(), 3u) << "a header, the stationary and the movable machine";
        if (rows.empty())
            return example;
        const std::size_t height = ColumnOf(rows[0], "Высота оси над лапами H, мм");
        const std::size_t rise = ColumnOf(rows[0], "Нагрев ΔT, °C");
        const std::size_t growth = ColumnOf(rows[0], "Тепловой рост ΔH, мм");
        bool stationary = false;
        bool movable = false;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(row.at(0));
            const double computed =
                example.perMetreAndDegree * Number(row.at(height)) / 1000.0 * Number(row.at(rise));
            EXPECT_EQ(Number(row.at(growth)), Number(calc::FormatCorrection(computed)));
            if (Contains(row.at(0), "(неподвижный)")) {
                stationary = true;
                example.stationaryHeight = Number(row.at(height));
                example.stationaryGrowth = computed;
            } else if (Contains(row.at(0), "(подвижный)")) {
                movable = true;
                example.movableGrowth = computed;
            }
        }
        EXPECT_TRUE(stationary && movable) << "the table must name the stationary and the movable machine";
        return example;
    }
};

TEST_F(ManualThermalGrowth, WorkedExampleFollowsTheRuleItTeaches) {
    const ThermalExample example = Example();
    const std::string text = TextAfterMarker(source_, "thermal:example");

    // "Насос поднимется на 0,011 × 0,4 × 60 ≈ 0,26 мм": the stationary machine's growth worked out.
    std::smatch worked;
    ASSERT_TRUE(
        std::regex_search(text, worked, std::regex(R"(поднимется на (\S+) × (\S+) × (\S+) ≈ (\S+) мм)")))
        << text;
    EXPECT_DOUBLE_EQ(Number(worked[1]), example.perMetreAndDegree);
    EXPECT_DOUBLE_EQ(Number(worked[2]), example.stationaryHeight / 1000.0);
    EXPECT_EQ(worked[4].str(), Prose(example.perMetreAndDegree * Number(worked[2]) * Number(worked[3])));
    EXPECT_EQ(worked[4].str(), Prose(example.stationaryGrowth));

    // "Δ = 0,10 − 0,26 = −0,16 мм": the movable machine's growth minus the stationary one's.
    std::smatch target;
    ASSERT_TRUE(std::regex_search(text, target, std::regex(R"(Δ = (\S+) − (\S+) = (\S+) мм)"))) << text;
    EXPECT_EQ(target[1].str(), Prose(example.movableGrowth));
    EXPECT_EQ(target[2].str(), Prose(example.stationaryGrowth));
    EXPECT_EQ(target[3].str(), Prose(example.Target()));
    // A machine that grows less than the one it is coupled to must stand higher while cold.
    const std::string direction = example.Target() < 0 ? " мм выше" : " мм ниже";
    EXPECT_TRUE(Contains(text, "на " + Prose(std::abs(example.Target())) + direction)) << text;
}

TEST_F(ManualThermalGrowth, OperatingMisalignmentIsWeighedAgainstTheToleranceTable) {
    // What runs out of line is the difference of the two growths, not the pump's growth alone: "валы …
    // в работе разойдутся на |Δ| = 0,16 мм, а для двигателя 1500 об/мин допустимо смещение 0,09 мм".
    const ThermalExample example = Example();
    const std::string text = TextAfterMarker(source_, "thermal:example");
    std::smatch weighed;
    ASSERT_TRUE(std::regex_search(
        text, weighed,
        std::regex(
            R"(разойдутся на \|Δ\| = (\S+) мм, а для двигателя (\d+) об/мин допустимо смещение (\S+) мм)")))
        << text;
    EXPECT_EQ(weighed[1].str(), Prose(std::abs(example.Target())));

    const std::vector<Row> rows = TableAfterMarker(source_, "tolerances");
    ASSERT_GE(rows.size(), 2u);
    const std::size_t offset = ColumnOf(rows[0], "Смещение, мм: допустимо");
    const auto row =
        std::find_if(rows.begin() + 1, rows.end(), [&](const Row& r) { return r.at(0) == weighed[2].str(); });
    ASSERT_NE(row, rows.end()) << "no row for " << weighed[2] << " об/мин";
    EXPECT_EQ(Number(weighed[3]), Number(row->at(offset)));
    // The text says the machines would run out of tolerance: the misalignment must exceed the row.
    EXPECT_GT(std::abs(example.Target()), Number(row->at(offset)));
    EXPECT_TRUE(Contains(text, "вне допуска")) << text;
}

TEST_F(ManualThermalGrowth, HeightsAreTurnedIntoMetresForTheRule) {
    // "H = 400 мм = 0,4 м": the rule takes metres, the table gives millimetres.
    const ThermalExample example = Example();
    const std::string text = TextAfterMarker(source_, "thermal:example");
    const std::regex conversion(R"(H = (\d+) мм = (\S+) м)");
    std::vector<double> heights;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator();
         ++it) {
        EXPECT_DOUBLE_EQ(Number((*it)[2]), Number((*it)[1]) / 1000.0) << (*it)[0];
        heights.push_back(Number((*it)[1]));
    }
    ASSERT_FALSE(heights.empty()) << "the text turns no height into metres";
    EXPECT_DOUBLE_EQ(heights.front(), example.stationaryHeight);
}

TEST_F(ManualThermalGrowth, ColdOffsetIsAppliedToTheExamplesCorrections) {
    // "из-под задних лап уберите Z2 − Δ = 0,29 − 0,16 = 0,13 мм": the corrections of the variant "2"
    // example with the machine left |Δ| higher, as the thermal example asks.
    const ThermalExample example = Example();
    ASSERT_LT(example.Target(), 0.0) << "the text below is written for a machine left higher";
    const double higher = std::abs(example.Target());
    const ResultMap computed = Results(calc::ComputeAlignment(Input("example2")));
    const std::string text = TextAfterMarker(source_, "thermal:shims");
    EXPECT_TRUE(Contains(text, "на " + Prose(higher) + " мм выше")) << text;

    const std::regex step(R"(Z([12]) − Δ = (\S+) − (\S+) = (\S+) мм)");
    std::set<std::string> worked;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), step); it != std::sregex_iterator(); ++it) {
        const std::string name = "Z" + (*it)[1].str();
        SCOPED_TRACE(name);
        worked.insert(name);
        const double z = computed.at(name);
        EXPECT_EQ((*it)[2].str(), Prose(z));
        EXPECT_EQ((*it)[3].str(), Prose(higher));
        EXPECT_EQ((*it)[4].str(), Prose(z - higher));
        if (z - higher < 0)
            EXPECT_TRUE(Contains(text, "добавьте " + Prose(higher - z) + " мм")) << text;
        else
            EXPECT_TRUE(Contains(text, "уберите " + name + " − Δ")) << text;
    }
    EXPECT_EQ(worked, (std::set<std::string>{"Z1", "Z2"}));
    // Left higher by |Δ|, both feet then read as standing too high by that much.
    EXPECT_TRUE(Contains(text, "Z1 и Z2 около " + Prose(higher))) << text;
}

TEST_F(ManualExample, FaceReadingErrorIsMultipliedAsTheTextSays) {
    // "600 / (2 × 50) = 6 … ошибка торцевого отсчёта всего на 0,01 мм сдвигает поправку задней опоры
    // примерно на 0,06 мм", for the variant "2" example.
    const std::string text = TextAfterMarker(source_, "face-error");
    const calc::AlignmentInput input = Input("example2");
    std::smatch factor;
    ASSERT_TRUE(std::regex_search(text, factor, std::regex(R"((\d+) / \(2 × (\d+)\) = (\d+))"))) << text;
    EXPECT_DOUBLE_EQ(Number(factor[1]), input.L2);
    EXPECT_DOUBLE_EQ(Number(factor[2]), input.R);
    EXPECT_DOUBLE_EQ(Number(factor[3]), input.L2 / (2 * input.R));

    std::smatch shift;
    ASSERT_TRUE(std::regex_search(
        text, shift, std::regex(R"(на (\S+) мм сдвигает поправку задней опоры примерно на (\S+) мм)")))
        << text;
    calc::AlignmentInput misread = input;
    misread.A1 += Number(shift[1]);
    const double moved = calc::ComputeAlignment(misread).Z2 - calc::ComputeAlignment(input).Z2;
    EXPECT_EQ(shift[2].str(), Prose(std::abs(moved)));
}

TEST_F(ManualExample, ToleranceExampleWorksFromTheTargetAndTheTable) {
    // §7.5 works out misalignment at the coupling from the variant "2" example's corrections, the target
    // being alignment (0): z = Z − Zцель, then the angle and the offset at the coupling's middle.
    const std::string text = TextAfterMarker(source_, "tolerances");
    const calc::AlignmentInput input = Input("example2");
    const calc::AlignmentResult printed = calc::ComputeAlignment(input);
    // The reader works with what the program prints.
    const auto shown = [](double value) {
        return Number(calc::FormatCorrection(value));
    };
    const double z1 = shown(printed.Z1);
    const double z2 = shown(printed.Z2);
    const double y1 = shown(printed.Y1);
    const double y2 = shown(printed.Y2);
    const double span = input.L2 - input.L1;

    std::smatch length;
    ASSERT_TRUE(std::regex_search(text, length, std::regex(R"(цели 0 \(соосность\) и Lм = (\d+) мм)")))
        << text;
    const double coupling = Number(length[1]);

    std::smatch angle;
    ASSERT_TRUE(std::regex_search(
        text, angle,
        std::regex(R"(излом по вертикали и по горизонтали (\S+) × 100 / (\d+) = (\S+) мм на 100 мм)")))
        << text;
    EXPECT_EQ(angle[1].str(), Prose(std::abs(z2 - z1)));
    EXPECT_EQ(angle[1].str(), Prose(std::abs(y2 - y1)));
    EXPECT_DOUBLE_EQ(Number(angle[2]), span);
    const double angleValue = std::abs(z2 - z1) * 100 / span;
    EXPECT_EQ(angle[3].str(), Prose(angleValue));

    std::smatch vertical;
    ASSERT_TRUE(std::regex_search(text, vertical,
                                  std::regex(R"(по вертикали \|(\S+) − (\S+) × (\d+) / (\d+)\| = (\S+) мм)")))
        << text;
    EXPECT_EQ(vertical[1].str(), Prose(z1));
    EXPECT_EQ(vertical[2].str(), Prose(z2 - z1));
    EXPECT_DOUBLE_EQ(Number(vertical[3]), coupling);
    EXPECT_DOUBLE_EQ(Number(vertical[4]), span);
    const double verticalOffset = std::abs(z1 - (z2 - z1) * coupling / span);
    EXPECT_EQ(vertical[5].str(), Prose(verticalOffset));

    std::smatch horizontal;
    ASSERT_TRUE(
        std::regex_search(text, horizontal, std::regex(R"(по горизонтали \|(\S+) − (\S+)\| = (\S+) мм)")))
        << text;
    EXPECT_EQ(horizontal[1].str(), Prose(y1));
    EXPECT_EQ(horizontal[2].str(), Prose((y2 - y1) * coupling / span));
    const double horizontalOffset = std::abs(y1 - (y2 - y1) * coupling / span);
    EXPECT_EQ(horizontal[3].str(), Prose(horizontalOffset));

    // "Для 1500 об/мин излом и вертикальное смещение в допуске, горизонтальное смещение — нет".
    std::smatch verdict;
    ASSERT_TRUE(std::regex_search(
        text, verdict,
        std::regex(
            R"(Для (\d+) об/мин излом и вертикальное смещение в допуске, горизонтальное смещение — нет)")))
        << text;
    const std::vector<Row> rows = TableAfterMarker(source_, "tolerances");
    ASSERT_GE(rows.size(), 2u);
    const auto row =
        std::find_if(rows.begin() + 1, rows.end(), [&](const Row& r) { return r.at(0) == verdict[1].str(); });
    ASSERT_NE(row, rows.end());
    const double offsetLimit = Number(row->at(ColumnOf(rows[0], "Смещение, мм: допустимо")));
    const double angleLimit = Number(row->at(ColumnOf(rows[0], "Излом, мм на 100 мм: допустимо")));
    EXPECT_LE(angleValue, angleLimit);
    EXPECT_LE(verticalOffset, offsetLimit);
    EXPECT_GT(horizontalOffset, offsetLimit);
}

TEST_F(ManualExample, ToleranceTableTightensWithSpeedAndHasThe60HzRow) {
    const std::vector<Row> rows = TableAfterMarker(source_, "tolerances");
    ASSERT_GE(rows.size(), 7u) << "a header and at least six speeds";
    const Row& header = rows[0];
    ASSERT_EQ(header.size(), 5u);
    bool has3600 = false;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][0]);
        has3600 = has3600 || rows[i][0] == "3600";
        ASSERT_EQ(rows[i].size(), header.size());
        if (i > 1) {
            EXPECT_GT(Number(rows[i][0]), Number(rows[i - 1][0])) << "speeds in rising order";
            for (std::size_t column = 1; column < header.size(); ++column)
                EXPECT_LE(Number(rows[i][column]), Number(rows[i - 1][column])) << header[column];
        }
        // Each "отлично" is no looser than the "допустимо" left of it.
        for (std::size_t column = 1; column + 1 < header.size(); column += 2) {
            ASSERT_TRUE(Contains(header[column], "допустимо") && Contains(header[column + 1], "отлично"));
            EXPECT_LE(Number(rows[i][column + 1]), Number(rows[i][column])) << header[column + 1];
        }
    }
    EXPECT_TRUE(has3600) << "machines on 60 Hz need their own row";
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
