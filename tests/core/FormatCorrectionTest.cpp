#include "calc/Alignment.h"

#include "SeparatorScope.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

struct FormatCase {
    const char* name;
    char32_t separator;
    double value;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", c.value);
    *os << text;
}

class FormatCorrectionTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatCorrectionTest, WritesTwoDecimalsOrTheGeneralForm) {
    const FormatCase& c = GetParam();
    const SeparatorScope separator(c.separator);
    EXPECT_EQ(calc::FormatCorrection(c.value), c.expected);
}

std::string CaseName(const testing::TestParamInfo<FormatCase>& info) {
    return info.param.name;
}

const FormatCase kPointCases[] = {
    {"Eighth", U'.', 0.125, "0.13"},
    {"NegativeEighth", U'.', -0.125, "-0.13"},
    {"HalfHundredth", U'.', 0.005, "0.01"},
    {"StoredBelowMidpointRoundsUp", U'.', 2.345, "2.35"},
    {"StoredFarBelowMidpointRoundsDown", U'.', 1.005, "1.00"},
    {"RenderingCarriesToMidpoint", U'.', 1000.005, "1000.01"},
    {"CarryIntoNewDigit", U'.', 99.995, "100.00"},
    {"NinesBelowMidpoint", U'.', 0.995, "0.99"},
    {"SmallNegativeIsPlainZero", U'.', -0.004, "0.00"},
    {"NegativeHalfHundredth", U'.', -0.005, "-0.01"},
    {"OneDecimal", U'.', 12.5, "12.50"},
    {"NoThousandsSeparator", U'.', 1234567.891, "1234567.89"},
    {"Integer", U'.', 42.0, "42.00"},
    {"Zero", U'.', 0.0, "0.00"},
    {"NegativeZero", U'.', -0.0, "0.00"},
    {"SmallestDouble", U'.', 0x1p-1074, "0.00"},
    {"NegativeSmallestDouble", U'.', -0x1p-1074, "0.00"},
    {"TenToSeventeen", U'.', 1e17, "100000000000000000.00"},
    {"LargestBelowTenToEighteen", U'.', 999999999999999872.0, "999999999999999872.00"},
    {"NegativeLargeFixed", U'.', -123456789012345678.0, "-123456789012345680.00"},
    {"TenToEighteen", U'.', 1e18, "1E18"},
    {"NegativeGeneral", U'.', -2.5e18, "-2.5E18"},
    {"GeneralFifteenDigits", U'.', 1.2345678901234567e20, "1.23456789012346E20"},
    {"GeneralCarry", U'.', 9.999999999999999e25, "1E26"},
    {"GeneralTenToNineteen", U'.', 1e19, "1E19"},
    {"Largest", U'.', DBL_MAX, "1.79769313486232E308"},
    {"NegativeLargest", U'.', -DBL_MAX, "-1.79769313486232E308"},
    {"NotANumber", U'.', std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {"Infinity", U'.', std::numeric_limits<double>::infinity(), "INF"},
    {"NegativeInfinity", U'.', -std::numeric_limits<double>::infinity(), "-INF"},
};
INSTANTIATE_TEST_SUITE_P(Point, FormatCorrectionTest, testing::ValuesIn(kPointCases), CaseName);

// Every result, zero included, carries the current separator, whatever its length in UTF-8.
const FormatCase kSeparatorCases[] = {
    {"Comma", U',', 12.345, "12,35"},
    {"CommaZero", U',', 0.0, "0,00"},
    {"CommaNegativeSmall", U',', -0.004, "0,00"},
    {"CommaNegative", U',', -0.125, "-0,13"},
    {"CommaGeneral", U',', -2.5e18, "-2,5E18"},
    {"CommaGeneralWithoutSeparator", U',', 1e18, "1E18"},
    {"Arabic", U'\u066B', 1.5,
     "1\xD9\xAB"
     "50"},
    {"ArabicZero", U'\u066B', -0.0,
     "0\xD9\xAB"
     "00"},
    {"FourBytes", U'\U0001F4CF', 2.25,
     "2\xF0\x9F\x93\x8F"
     "25"},
};
INSTANTIATE_TEST_SUITE_P(Separators, FormatCorrectionTest, testing::ValuesIn(kSeparatorCases), CaseName);

} // namespace
