#include "calc/Alignment.h"

#include "SeparatorScope.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

struct ParseCase {
    const char* name;
    char32_t separator;
    std::string_view text;
    std::optional<double> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

std::string Describe(std::optional<double> v) {
    if (!v) {
        return "no value";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%a", *v);
    return text;
}

class ParseNumberTest : public testing::TestWithParam<ParseCase> {};

// Values compare bit for bit, so that -0 and 0 are told apart.
TEST_P(ParseNumberTest, ReadsExactlyTheAcceptedSyntax) {
    const ParseCase& c = GetParam();
    const SeparatorScope separator(c.separator);
    const std::optional<double> read = calc::ParseNumber(c.text);
    const bool same =
        read.has_value() == c.expected.has_value() &&
        (!read || std::bit_cast<std::uint64_t>(*read) == std::bit_cast<std::uint64_t>(*c.expected));
    EXPECT_TRUE(same) << "read " << Describe(read) << ", expected " << Describe(c.expected);
}

std::string CaseName(const testing::TestParamInfo<ParseCase>& info) {
    return info.param.name;
}

const std::string kLargestDouble =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
    "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820"
    "76245490090389328944075868508455133942304583236903222948165808559332123348274797826204"
    "144723168738177180919299881250404026184124858368";
const std::string kLargestDoublePlusTiny = kLargestDouble + ".000000000000000000001";
const std::string kLargestDoubleLastDigitLess = kLargestDouble.substr(0, kLargestDouble.size() - 1) + "7";
// 2^-1075, half the smallest double: a tie that rounds to the even neighbour, zero.
const std::string kHalfSmallest =
    "2."
    "47032822920623272088284396434110686182529901307162382212792841250337753635104375932649918180817996189898"
    "28234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849"
    "93653615250031937045767824921936562366986365848075700158576926990370631192827955855133292783433840935197"
    "80155312465972635795746227664652728272200563740064854999770965994704540208281662262378573934507363390079"
    "67761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530"
    "84904876539171138659164623952491262365388187963623937328042389101867234849766823508986338858792562830275"
    "59956575244555072551893136908362547791869486679949683240497058210285131854513962138377228261454376934125"
    "32098591327667236328125"
    "e-324";
const std::string kHalfSmallestPlusTiny = kHalfSmallest.substr(0, kHalfSmallest.size() - 5) + "0001e-324";
const std::string kThousandDigitsOfOnes = std::string(1000, '1') + "e-999";
const std::string kThousandZerosThenOne = "0." + std::string(999, '0') + "1e1000";
const std::string kOneTwoThreeThenZeros = "123" + std::string(1000, '0') + "e-1000";
// 1 + 2^-53, halfway between 1 and the next double: the tie goes to 1, and a nonzero digit far
// beyond the last one that could matter tips it up.
const std::string kMidpointAfterOne = "1.00000000000000011102230246251565404236316680908203125";
const std::string kMidpointAfterOneThenFarDigit = kMidpointAfterOne + std::string(900, '0') + "1";

// Blanks, signs, separator, exponent and its 500 limit, with a point as the separator.
const ParseCase kPointCases[] = {
    {"Decimal", U'.', "12.5", 12.5},
    {"NegativeDecimal", U'.', "-0.05", -0.05},
    {"BlanksAround", U'.', "  100 ", 100.0},
    {"PlusSign", U'.', "+7", 7.0},
    {"TrailingSeparator", U'.', "5.", 5.0},
    {"LeadingSeparator", U'.', ".5", 0.5},
    {"SeparatorAlone", U'.', ".", 0.0},
    {"SignAndSeparator", U'.', "-.", -0.0},
    {"NegativeZero", U'.', "-0", -0.0},
    {"LeadingZeros", U'.', "0005", 5.0},
    {"Exponent", U'.', "1e5", 1e5},
    {"CapitalExponent", U'.', "2.5E-3", 2.5e-3},
    {"ExponentPlus", U'.', "1e+2", 100.0},
    {"BareExponentLetter", U'.', "1e", 1.0},
    {"BareExponentPlus", U'.', "1e+", 1.0},
    {"BareExponentMinus", U'.', "3E- ", 3.0},
    {"SeparatorThenExponent", U'.', "1.e5", 1e5},
    {"SeparatorAloneWithExponent", U'.', ".e5", 0.0},
    {"ExponentLeadingZeros", U'.', "1e0005", 1e5},
    {"ExponentLeadingZerosNegative", U'.', "1e-0005", 1e-5},
    {"ExponentFourDigitsBelowLimit", U'.', "1e-4999", 0.0},
    {"ExponentFourDigitsOnZero", U'.', "0e4999", 0.0},
    {"ExponentDigitLeftOver", U'.', "1e5000", std::nullopt},
    {"ExponentDigitLeftOverNegative", U'.', "1e-5000", std::nullopt},
    {"ExponentDigitLeftOverOnZero", U'.', "0e5000", std::nullopt},
    {"ExponentFiveDigits", U'.', "1e-49999", std::nullopt},
    {"ExponentFiveHundred", U'.', "1e-0500", 0.0},
    {"AboveLargest", U'.', "1e309", std::nullopt},
    {"BelowSmallest", U'.', "1e-400", 0.0},
    {"BelowSmallestNegative", U'.', "-1e-400", -0.0},
    {"Denormal", U'.', "1e-310", 1e-310},
    {"SmallestDouble", U'.', "4.9406564584124654e-324", 0x1p-1074},
    {"HalfSmallestIsZero", U'.', kHalfSmallest, 0.0},
    {"HairAboveHalfSmallest", U'.', kHalfSmallestPlusTiny, 0x1p-1074},
    {"LargestDoubleShort", U'.', "1.7976931348623157e308", DBL_MAX},
    {"AboveLargestDoubleShort", U'.', "1.7976931348623158e308", std::nullopt},
    {"LargestDoubleExact", U'.', kLargestDouble, DBL_MAX},
    {"LargestDoubleHairBelow", U'.', kLargestDoubleLastDigitLess, DBL_MAX},
    {"LargestDoubleHairAbove", U'.', kLargestDoublePlusTiny, std::nullopt},
    {"ThousandDigits", U'.', kThousandDigitsOfOnes, 10.0 / 9.0},
    {"ThousandLeadingZeros", U'.', kThousandZerosThenOne, 1.0},
    {"ThousandTrailingZeros", U'.', kOneTwoThreeThenZeros, 123.0},
    {"MidpointTiesToEven", U'.', kMidpointAfterOne, 1.0},
    {"DigitFarBeyondMidpoint", U'.', kMidpointAfterOneThenFarDigit, 0x1.0000000000001p0},
    {"Empty", U'.', "", std::nullopt},
    {"BlanksOnly", U'.', "   ", std::nullopt},
    {"SignAlone", U'.', "-", std::nullopt},
    {"PlusAlone", U'.', "+", std::nullopt},
    {"ExponentWithoutMantissa", U'.', "e5", std::nullopt},
    {"SignedExponentWithoutMantissa", U'.', "-E5", std::nullopt},
    {"BlankAfterSign", U'.', "- 5", std::nullopt},
    {"BlankInside", U'.', "1 5", std::nullopt},
    {"BlankBeforeExponent", U'.', "1 e5", std::nullopt},
    {"TwoSigns", U'.', "+-1", std::nullopt},
    {"SecondSeparator", U'.', "1.5.2", std::nullopt},
    {"OtherSeparator", U'.', "1,5", std::nullopt},
    {"ThousandsSeparator", U'.', "1,000.5", std::nullopt},
    {"FractionalExponent", U'.', "1e5.5", std::nullopt},
    {"Tab", U'.', "\t1", std::nullopt},
    {"TrailingTab", U'.', "1\t", std::nullopt},
    {"NoBreakSpace", U'.',
     "\xC2\xA0"
     "1",
     std::nullopt},
    {"FullwidthDigit", U'.', "\xEF\xBC\x91", std::nullopt},
    {"ArabicIndicDigit", U'.', "\xD9\xA3", std::nullopt},
    {"Placeholder", U'.', "\xD0\xBD/\xD0\xB4", std::nullopt},
    {"Hexadecimal", U'.', "0x10", std::nullopt},
    {"Infinity", U'.', "inf", std::nullopt},
    {"NotANumber", U'.', "nan", std::nullopt},
    {"EmbeddedNul", U'.', "1\0"sv, std::nullopt},
    {"InvalidUtf8", U'.', "1\xFF", std::nullopt},
    {"TrailingLetter", U'.', "12mm", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Point, ParseNumberTest, testing::ValuesIn(kPointCases), CaseName);

// Only the current separator is read, whatever character it is. The items are matched in their
// order, so a separator that could also be a sign, a blank or an exponent letter is taken where
// the separator's item stands, and a digit is always a digit.
const ParseCase kSeparatorCases[] = {
    {"CommaDecimal", U',', "1,5", 1.5},
    {"CommaRejectsPoint", U',', "1.5", std::nullopt},
    {"CommaBlanksAround", U',', " 12 ", 12.0},
    {"CommaAlone", U',', ",", 0.0},
    {"CommaWithExponent", U',', "-1,5e1", -15.0},
    {"CommaAboveLargest", U',', "1e309", std::nullopt},
    {"CommaBelowSmallest", U',', "1e-400", 0.0},
    {"CommaTwice", U',', "1,5,", std::nullopt},
    {"ArabicSeparator", U'\u066B',
     "1\xD9\xAB"
     "5",
     1.5},
    {"ArabicSeparatorRejectsPoint", U'\u066B', "1.5", std::nullopt},
    {"ArabicSeparatorCut", U'\u066B', "1\xD9", std::nullopt},
    {"ArabicSeparatorWrongSecondByte", U'\u066B',
     "1\xD9\xAC"
     "5",
     std::nullopt},
    {"FourByteSeparator", U'\U0001F4CF',
     "2\xF0\x9F\x93\x8F"
     "25",
     2.25},
    {"SpaceSeparator", U' ', "1 5", 1.5},
    {"SpaceSeparatorLeadingBlanks", U' ', "  5 ", 5.0},
    {"SpaceSeparatorTwice", U' ', "1 5 5", std::nullopt},
    {"LetterESeparator", U'e', "1e5", 1.5},
    {"LetterESeparatorThenExponent", U'e', "1e5e2", 150.0},
    {"LetterESeparatorCapitalIsExponent", U'e', "1E5", 1e5},
    {"MinusSeparator", U'-', "1-5", 1.5},
    {"MinusSeparatorSignFirst", U'-', "--5", -0.5},
    {"MinusSeparatorAlone", U'-', "-", std::nullopt},
    {"DigitSeparator", U'5', "15", 15.0},
};
INSTANTIATE_TEST_SUITE_P(Separators, ParseNumberTest, testing::ValuesIn(kSeparatorCases), CaseName);

TEST(DecimalSeparatorTest, IsThePointUntilSet) {
    EXPECT_EQ(calc::DecimalSeparator(), U'.');
}

// The user changes the regional symbol while the program runs: every later reading and writing
// follows the new character.
TEST(DecimalSeparatorTest, ChangeAtRunTimeAppliesToReadingAndWriting) {
    const SeparatorScope scope(U',');
    EXPECT_EQ(calc::DecimalSeparator(), U',');
    EXPECT_EQ(calc::ParseNumber("1,5"), 1.5);
    EXPECT_EQ(calc::ParseNumber("1.5"), std::nullopt);
    EXPECT_EQ(calc::FormatCorrection(1.5), "1,50");

    calc::SetDecimalSeparator(U'.');
    EXPECT_EQ(calc::DecimalSeparator(), U'.');
    EXPECT_EQ(calc::ParseNumber("1.5"), 1.5);
    EXPECT_EQ(calc::ParseNumber("1,5"), std::nullopt);
    EXPECT_EQ(calc::FormatCorrection(1.5), "1.50");
}

// A code that is no character cannot be written into a text; the point stands in for it.
TEST(DecimalSeparatorTest, NonCharacterFallsBackToPoint) {
    for (const char32_t code : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        const SeparatorScope scope(code);
        EXPECT_EQ(calc::DecimalSeparator(), U'.') << std::hex << static_cast<unsigned>(code);
        EXPECT_EQ(calc::ParseNumber("2.5"), 2.5);
    }
}

} // namespace
