// The core against the x87 unit itself: the same formula in long double, whose 64-bit significand and
// rounding to nearest even are the arithmetic the corrections are defined in. Bit for bit on millions of
// random and adversarial inputs; a fixed seed per family, so a failure replays. x86 only.
#include "calc/Alignment.h"

#include "AdversarialInputs.h"
#include "VectorWriter.h"
#include "tests/support/X87Formula.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fpu_control.h>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>

static_assert(LDBL_MANT_DIG == 64, "the oracle needs the x87 extended format");

namespace {

using adversarial::Random;
using calc::AlignmentInput;
using calc::AlignmentResult;

constexpr int kReportedMismatches = 5;
// The first inputs of each family that go with the vectors to platforms without an x87.
constexpr int kCarriedPerFamily = 5000;
// The sanitized build (tools/harden.sh) looks for memory errors and undefined behaviour, which do not
// wait for the millionth input; it runs a tenth of each family, the normal build all of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kShare = 10;
#else
constexpr int kShare = 1;
#endif

struct Outcome {
    std::optional<AlignmentResult> result;
    const char* fault = "";
};

// The formula as the x87 computes it: every step rounded to 64 bits, each result stored once as a
// double; R = 0 faults before anything else, a stored result beyond the double range overflows.
Outcome X87(const AlignmentInput& in) {
    if (in.R == 0) {
        return {std::nullopt,
                in.L1 == 0 ? "Invalid floating point operation" : "Floating point division by zero"};
    }
    const std::array<long double, 4> exact = support::X87Corrections(in);
    double stored[4];
    for (int i = 0; i < 4; ++i) {
        stored[i] = static_cast<double>(exact[i]);
        if (std::isinf(stored[i]) && !std::isinf(exact[i])) {
            return {std::nullopt, "Floating point overflow"};
        }
    }
    return {AlignmentResult{stored[0], stored[1], stored[2], stored[3]}};
}

// Whether the x87 sum of one correction is exactly halfway between two doubles: the case where its
// rounding to 64 bits first decides the double (rounding the exact value once could differ).
bool MidpointAt53(const AlignmentInput& in) {
    if (in.R == 0) {
        return false;
    }
    const long double s = in.variant == 1 ? 1.0L : -1.0L;
    const long double sum =
        (static_cast<long double>(in.R1) - in.R3) * s +
        (static_cast<long double>(in.A1) - in.A3) * (in.L1 / static_cast<long double>(in.R));
    const long double half = sum / 2.0L;
    if (!std::isfinite(half) || half == 0) {
        return false;
    }
    const double nearest = static_cast<double>(half);
    const long double other = 2 * half - nearest; // the double on the far side, if half is a midpoint
    return half != nearest && std::isfinite(other) &&
           static_cast<long double>(static_cast<double>(other)) == other;
}

Outcome Core(const AlignmentInput& in) {
    try {
        return {calc::ComputeAlignment(in)};
    } catch (const calc::FloatingPointFault& fault) {
        // The oracle's messages are literals, so compare the texts, not the pointers.
        static thread_local std::string message;
        message = fault.what();
        return {std::nullopt, message.c_str()};
    }
}

// Equal bits, except that any NaN matches any NaN: its payload and sign are not part of the answer.
bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

bool Same(const Outcome& a, const Outcome& b) {
    if (!a.result || !b.result) {
        return !a.result && !b.result && std::string(a.fault) == b.fault;
    }
    return Same(a.result->Z1, b.result->Z1) && Same(a.result->Z2, b.result->Z2) &&
           Same(a.result->Y1, b.result->Y1) && Same(a.result->Y2, b.result->Y2);
}

std::string Hex(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

std::string Describe(const AlignmentInput& in) {
    return "L1 " + Hex(in.L1) + " L2 " + Hex(in.L2) + " R " + Hex(in.R) + " R1..R4 " + Hex(in.R1) + " " +
           Hex(in.R2) + " " + Hex(in.R3) + " " + Hex(in.R4) + " A1..A4 " + Hex(in.A1) + " " + Hex(in.A2) +
           " " + Hex(in.A3) + " " + Hex(in.A4) + " variant " + std::to_string(in.variant);
}

std::string Describe(const Outcome& o) {
    if (!o.result) {
        return o.fault;
    }
    return Hex(o.result->Z1) + " " + Hex(o.result->Z2) + " " + Hex(o.result->Y1) + " " + Hex(o.result->Y2);
}

struct Family {
    const char* name;
    int count;
    adversarial::Generator generate;
    int minimumMidpointsPerMille; // how many Z1 sums at least fall on a midpoint between doubles
};

const Family kFamilies[] = {
    {"FieldValues", 1500000, adversarial::FieldValues, 0},
    {"AnyBitPatterns", 1000000, adversarial::AnyBitPatterns, 0},
    {"TiesAt64", 2000000, adversarial::TiesAt64, 0},
    {"DoubleRounding", 1500000, adversarial::DoubleRounding, 100},
    {"NearDenormals", 1000000, adversarial::NearDenormals, 50},
    {"NearOverflow", 1000000, adversarial::NearOverflow, 0},
    {"SignedZeros", 1000000, adversarial::SignedZeros, 0},
    {"HugeAndTinyRatios", 1000000, adversarial::HugeAndTinyRatios, 0},
    {"Cancellation", 500000, adversarial::Cancellation, 0},
    {"NonFinite", 100000, adversarial::NonFinite, 0},
};

class X87OracleTest : public testing::TestWithParam<Family> {
protected:
    void SetUp() override {
        fpu_control_t control;
        _FPU_GETCW(control);
        ASSERT_EQ(control & (_FPU_EXTENDED | _FPU_DOUBLE | _FPU_SINGLE), _FPU_EXTENDED)
            << "the x87 must round to 64 bits for the oracle to mean anything";
    }
};

TEST_P(X87OracleTest, AgreesToTheBit) {
    const Family& family = GetParam();
    const int count = family.count / kShare;
    Random rng(20261215);
    int mismatches = 0;
    int faults = 0;
    int midpoints = 0;
    for (int i = 0; i < count; ++i) {
        const AlignmentInput in = family.generate(rng);
        const Outcome expected = X87(in);
        if (VectorWriter* vectors = VectorWriter::Get(); vectors && i < kCarriedPerFamily) {
            vectors->Compute(in, expected.result, expected.fault);
        }
        const Outcome actual = Core(in);
        faults += !expected.result;
        midpoints += MidpointAt53(in);
        if (!Same(actual, expected) && ++mismatches <= kReportedMismatches) {
            ADD_FAILURE() << Describe(in) << ": got " << Describe(actual) << ", the x87 "
                          << Describe(expected);
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << count;
    EXPECT_GE(midpoints, count / 1000 * family.minimumMidpointsPerMille)
        << "the family no longer reaches the double-rounding cases it is for";
    std::printf("%d inputs, %d mismatches, %d faults, %d Z1 sums on a midpoint between doubles\n", count,
                mismatches, faults, midpoints);
}

INSTANTIATE_TEST_SUITE_P(Families, X87OracleTest, testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
