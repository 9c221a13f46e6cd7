#include "calc/Alignment.h"
#include "tests/support/WorkedExample.h"

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GLIBC__)
#include <fpu_control.h>
#endif

namespace {

using calc::AlignmentInput;
using calc::AlignmentResult;

constexpr int kVariant1 = 0;
constexpr int kVariant2 = 1;

// The outcome of one computation: the four stored doubles, or the fault's message.
struct Outcome {
    std::optional<AlignmentResult> result;
    std::string fault;
};

Outcome Compute(const AlignmentInput& input) {
    try {
        return {calc::ComputeAlignment(input), {}};
    } catch (const calc::FloatingPointFault& fault) {
        return {std::nullopt, fault.what()};
    }
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameBits(const AlignmentResult& a, const AlignmentResult& b) {
    return SameBits(a.Z1, b.Z1) && SameBits(a.Z2, b.Z2) && SameBits(a.Y1, b.Y1) && SameBits(a.Y2, b.Y2);
}

std::string Describe(const Outcome& o) {
    if (!o.result) {
        return "fault \"" + o.fault + "\"";
    }
    char text[160];
    std::snprintf(text, sizeof text, "Z1 %a, Z2 %a, Y1 %a, Y2 %a", o.result->Z1, o.result->Z2, o.result->Y1,
                  o.result->Y2);
    return text;
}

AlignmentInput Example(int variant) {
    AlignmentInput input = reference::kWorkedExample;
    input.variant = variant;
    return input;
}

AlignmentInput WithR(AlignmentInput input, double r) {
    input.R = r;
    return input;
}

struct TextCase {
    const char* name;
    AlignmentInput input;
    const char* Z1;
    const char* Z2;
    const char* Y1;
    const char* Y2;
};

class CorrectionTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(CorrectionTextTest, WritesTheCorrections) {
    const TextCase& c = GetParam();
    const AlignmentResult r = calc::ComputeAlignment(c.input);
    EXPECT_EQ(calc::FormatCorrection(r.Z1), c.Z1);
    EXPECT_EQ(calc::FormatCorrection(r.Z2), c.Z2);
    EXPECT_EQ(calc::FormatCorrection(r.Y1), c.Y1);
    EXPECT_EQ(calc::FormatCorrection(r.Y2), c.Y2);
}

const TextCase kTextCases[] = {
    {"VariantTwo", Example(kVariant2), "0.14", "0.22", "0.00", "0.00"},
    {"VariantOneNegatesRadialOnly", Example(kVariant1), "-0.06", "0.02", "0.00", "0.00"},
    {"NegativeRTurnsAxialTerms", WithR(Example(kVariant2), -50), "0.06", "-0.02", "0.00", "0.00"},
    {"PositionsTwoAndFour",
     {100, 200, 100, 0, 0.3, 0, 0.1, 0, 0.05, 0, -0.05, kVariant2},
     "0.00",
     "0.00",
     "0.15",
     "0.20"},
    {"PositionsTwoAndFourVariantOne",
     {100, 200, 100, 0, 0.3, 0, 0.1, 0, 0.05, 0, -0.05, kVariant1},
     "0.00",
     "0.00",
     "-0.05",
     "0.00"},
};
INSTANTIATE_TEST_SUITE_P(Examples, CorrectionTextTest, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExactCase {
    const char* name;
    AlignmentInput input;
    std::optional<AlignmentResult> result;
    const char* fault;
};

class ExactOutcomeTest : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactOutcomeTest, StoresTheseBitsOrFaults) {
    const ExactCase& c = GetParam();
    const Outcome expected{c.result, c.fault};
    const Outcome actual = Compute(c.input);
    const bool same = actual.result ? expected.result && SameBits(*actual.result, *expected.result)
                                    : !expected.result && actual.fault == expected.fault;
    EXPECT_TRUE(same) << "got " << Describe(actual) << "\nexpected " << Describe(expected);
}

constexpr const char* kDivision = "Floating point division by zero";
constexpr const char* kInvalid = "Invalid floating point operation";
constexpr const char* kOverflow = "Floating point overflow";
constexpr double kMax = DBL_MAX;
constexpr AlignmentResult kZeros{0, 0, 0, 0};

const ExactCase kExactCases[] = {
    // Equal readings cancel whatever the lever ratios are.
    {"EqualReadings", {100, 300, 50, 0.7, 0.7, 0.7, 0.7, -0.2, -0.2, -0.2, -0.2, kVariant2}, kZeros, ""},
    {"EqualReadingsVariantOne",
     {100, 300, 50, 0.7, 0.7, 0.7, 0.7, -0.2, -0.2, -0.2, -0.2, kVariant1},
     kZeros,
     ""},
    {"EqualReadingsNegativeR", {-3, 12.5, -0.25, 5, 5, 5, 5, 3, 3, 3, 3, kVariant2}, kZeros, ""},
    // 0 times a negative ratio is -0, and -0 + -0 stays -0.
    {"EqualReadingsHugeRatio",
     {1e300, -1e300, 1e-300, -9, -9, -9, -9, 1e10, 1e10, 1e10, 1e10, kVariant1},
     AlignmentResult{0, -0.0, 0, -0.0},
     ""},
    // Rounding each step to double instead of 64 bits gives 0x1.cf5e190f7b2a9p+1 for Z1.
    {"ExtendedIntermediates",
     {579.3, 579.3, 55.800000000000004, -1.63, 0, -5, 0, -0.416, 0, 0.606, 0, kVariant2},
     AlignmentResult{-0x1.cf5e190f7b2a7p+1, -0x1.cf5e190f7b2a7p+1, 0, 0},
     ""},
    // Z1 = DBL_MAX + 2^968 and DBL_MAX + 2^970 - 2^961: above the largest double, but below half
    // a unit beyond it, so storing rounds down instead of overflowing.
    {"HairAboveLargest",
     {1, 1, 1, kMax, 0, -kMax, 0, 0x1p969, 0, 0, 0, kVariant2},
     AlignmentResult{kMax, kMax, 0, 0},
     ""},
    {"JustBelowHalfUnitAboveLargest",
     {1, 1, 1, kMax, 0, -kMax, 0, 0x1p971 - 0x1p962, 0, 0, 0, kVariant2},
     AlignmentResult{kMax, kMax, 0, 0},
     ""},
    {"NegativeHairBelowLowest",
     {1, 1, 1, kMax, 0, -kMax, 0, -0x1p969, 0, 0, 0, kVariant1},
     AlignmentResult{-kMax, -kMax, 0, 0},
     ""},
    // Exactly half a unit beyond: the tie goes to the even neighbour, 2^1024.
    {"HalfUnitAboveLargestOverflows",
     {1, 1, 1, kMax, 0, -kMax, 0, 0x1p971, 0, 0, 0, kVariant2},
     {},
     kOverflow},
    {"OverflowInZ1", {1, 1, 1, kMax, 0, -kMax, 0, kMax, 0, 0, 0, kVariant2}, {}, kOverflow},
    {"OverflowInZ2Only", {1, 1e10, 1, 0, 0, 0, 0, 1e300, 0, 0, 0, kVariant2}, {}, kOverflow},
    {"OverflowInY2Only", {1, 1e10, 1, 0, 0, 0, 0, 0, 1e300, 0, 0, kVariant1}, {}, kOverflow},
    {"OverflowFromRatio", {1e300, 1, 1e-300, 0, 0, 0, 0, 1, 0, 0, 0, kVariant1}, {}, kOverflow},
    {"NegativeOverflow", {1, 1, 1, -kMax, 0, kMax, 0, -kMax, 0, 0, 0, kVariant2}, {}, kOverflow},
    {"DivisionByZero", {5, 300, 0, 0.1, 0, -0.1, 0, 0.04, 0, 0, 0, kVariant2}, {}, kDivision},
    {"DivisionByZeroWithEqualAxial", {5, 300, 0, 0.1, 0, -0.1, 0, 0.3, 0, 0.3, 0, kVariant1}, {}, kDivision},
    {"DivisionByNegativeZero", {5, 300, -0.0, 0, 0, 0, 0, 0, 0, 0, 0, kVariant2}, {}, kDivision},
    {"DivisionByZeroWhateverL2", {-7, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, kVariant1}, {}, kDivision},
    {"DivisionByZeroBeforeOverflow", {5, 5, 0, kMax, 0, -kMax, 0, kMax, 0, 0, 0, kVariant2}, {}, kDivision},
    {"ZeroByZero", {0, 300, 0, 0.1, 0, -0.1, 0, 0.04, 0, 0, 0, kVariant2}, {}, kInvalid},
    {"NegativeZeroByNegativeZero", {-0.0, 300, -0.0, 0, 0, 0, 0, 0, 0, 0, 0, kVariant1}, {}, kInvalid},
    {"ZeroByZeroWhateverL2", {0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, kVariant2}, {}, kInvalid},
};
INSTANTIATE_TEST_SUITE_P(Cases, ExactOutcomeTest, testing::ValuesIn(kExactCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The window never passes NaN or infinity, but such an input must still give an answer: R = 0
// keeps its division fault, and otherwise the non-finite values flow through without a fault.
TEST(NonFiniteInputTest, GivesAnAnswerWithoutCrashing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    EXPECT_EQ(Compute({nan, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, kVariant2}).fault, kDivision);

    const Outcome infinite = Compute({100, 300, 50, inf, 0, 0, 0, 0, 0, 0, 0, kVariant2});
    ASSERT_TRUE(infinite.result);
    EXPECT_EQ(infinite.result->Z1, inf);
    EXPECT_EQ(infinite.result->Y1, 0.0);

    const Outcome notANumber = Compute({100, 300, 50, 0, 0, 0, 0, nan, 0, 0, 0, kVariant1});
    ASSERT_TRUE(notANumber.result);
    EXPECT_TRUE(std::isnan(notANumber.result->Z2));

    const Outcome infiniteR = Compute({100, 300, inf, 0.5, 0, 0, 0, 7, 0, 0, 0, kVariant2});
    ASSERT_TRUE(infiniteR.result);
    EXPECT_EQ(infiniteR.result->Z1, 0.25);
}

// Whatever the caller's floating-point environment, the computation runs with round to nearest,
// extended precision and no traps, and hands the environment back untouched: Qt and everything
// else in the process must not find a flag or a changed mode afterwards.
class FloatingPointEnvironmentTest : public testing::TestWithParam<ExactCase> {
protected:
    void SetUp() override { std::feclearexcept(FE_ALL_EXCEPT); }
    void TearDown() override { std::fesetenv(FE_DFL_ENV); }
};

TEST_P(FloatingPointEnvironmentTest, LeavesNoFlagBehind) {
    Compute(GetParam().input);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST_P(FloatingPointEnvironmentTest, KeepsTheCallersFlags) {
    std::feraiseexcept(FE_DIVBYZERO | FE_UNDERFLOW);
    // Raising underflow may raise inexact as well (it does on ARM64), so compare with what is raised.
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    ASSERT_EQ(raised & (FE_DIVBYZERO | FE_UNDERFLOW), FE_DIVBYZERO | FE_UNDERFLOW);
    Compute(GetParam().input);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), raised);
}

TEST_P(FloatingPointEnvironmentTest, RoundsToNearestWhateverTheCallersRounding) {
    const Outcome nearest = Compute(GetParam().input);
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        std::fesetround(mode);
        const Outcome other = Compute(GetParam().input);
        const int after = std::fegetround();
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(after, mode);
        const bool same = other.result ? nearest.result && SameBits(*other.result, *nearest.result)
                                       : !nearest.result && other.fault == nearest.fault;
        EXPECT_TRUE(same) << "rounding mode " << mode << ": " << Describe(other) << " instead of "
                          << Describe(nearest);
    }
}

#if defined(__GLIBC__)
// A trap the caller enabled must neither fire inside (the faults are found by checks and reported
// as exceptions) nor be lost.
TEST_P(FloatingPointEnvironmentTest, NeitherFiresNorDropsTheCallersTraps) {
    const int traps = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;
    const Outcome expected = Compute(GetParam().input);
    if (feenableexcept(traps) == -1) {
        GTEST_SKIP() << "this processor cannot trap floating-point faults";
    }
    const Outcome trapped = Compute(GetParam().input);
    const int enabled = fegetexcept();
    fedisableexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(enabled, traps);
    EXPECT_EQ(Describe(trapped), Describe(expected));
}
#endif

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GLIBC__)
// With the x87 unit set to double precision by someone else, the intermediates still keep 64 bits.
TEST_P(FloatingPointEnvironmentTest, KeepsExtendedPrecisionWhateverTheCallersPrecision) {
    const Outcome extended = Compute(GetParam().input);
    fpu_control_t original;
    _FPU_GETCW(original);
    const fpu_control_t doublePrecision = (original & ~_FPU_EXTENDED) | _FPU_DOUBLE;
    _FPU_SETCW(doublePrecision);
    const Outcome other = Compute(GetParam().input);
    fpu_control_t after;
    _FPU_GETCW(after);
    _FPU_SETCW(original);
    EXPECT_EQ(after, doublePrecision);
    EXPECT_EQ(Describe(other), Describe(extended));
}
#endif

INSTANTIATE_TEST_SUITE_P(Cases, FloatingPointEnvironmentTest, testing::ValuesIn(kExactCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
