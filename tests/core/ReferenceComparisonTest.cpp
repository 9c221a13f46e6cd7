// The three core functions against the exact reference, on many random and adversarial inputs.
// A fixed seed per family keeps every run identical, so a failure can be replayed. The reference's
// answers can be written out for platforms without it (VectorWriter.h).
#include "calc/Alignment.h"

#include "ReferenceAlignment.h"
#include "ReferenceReader.h"
#include "ReferenceWriter.h"
#include "SeparatorScope.h"
#include "VectorWriter.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gmpxx.h>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using Random = std::mt19937_64;

constexpr int kReportedMismatches = 5;

// Each case runs under one of these separators in turn: one byte, another byte, two bytes.
struct Separator {
    char32_t code;
    const char* utf8;
};
constexpr Separator kSeparators[] = {{U'.', "."}, {U',', ","}, {U'\u066B', "\xD9\xAB"}};

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string Hex(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

int Uniform(Random& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

bool Chance(Random& rng, double p) {
    return std::bernoulli_distribution(p)(rng);
}

double AnyFinite(Random& rng) {
    for (;;) {
        const double v = std::bit_cast<double>(rng());
        if (std::isfinite(v)) {
            return v;
        }
    }
}

double Denormal(Random& rng) {
    const double v = std::bit_cast<double>(rng() & 0x800FFFFFFFFFFFFFull);
    return v;
}

double FromText(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

double StepUlps(double v, int ulps) {
    for (; ulps > 0; --ulps) {
        v = std::nextafter(v, INFINITY);
    }
    for (; ulps < 0; ++ulps) {
        v = std::nextafter(v, -INFINITY);
    }
    return v;
}

std::string Digits(Random& rng, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += static_cast<char>('0' + Uniform(rng, 0, 9));
    }
    return s;
}

// A value as the user would type it: a few integer digits and up to three decimals.
double FieldValue(Random& rng, int integerDigits, int decimals) {
    std::string text = Chance(rng, 0.5) ? "-" : "";
    text += Digits(rng, Uniform(rng, 1, integerDigits)) + "." + Digits(rng, Uniform(rng, 0, decimals));
    return FromText(text);
}

// The exact decimal expansion of the point halfway between v and the next double up.
std::string MidpointDigits(double v) {
    // Above the largest double the next step would be 2^1024.
    const mpq_class next = v == DBL_MAX ? mpq_class(v) + mpq_class(std::ldexp(1.0, 971))
                                        : mpq_class(std::nextafter(v, INFINITY));
    const mpq_class mid = (mpq_class(v) + next) / 2;
    // The denominator is a power of two 2^k, so mid * 10^k is an integer.
    const std::size_t k = mpz_sizeinbase(mid.get_den().get_mpz_t(), 2) - 1;
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, k);
    const mpz_class scaled = mid.get_num() * scale / mid.get_den();
    return scaled.get_str() + "e-" + std::to_string(k);
}

// --- Writing -------------------------------------------------------------------------------------

struct FormatFamily {
    const char* name;
    int count;
    double (*generate)(Random&);
};

double NearHundredthMidpoint(Random& rng) {
    const std::string text = Digits(rng, Uniform(rng, 1, 17)) + "." + Digits(rng, 2) + "5";
    const double v = StepUlps(FromText(text), Uniform(rng, -4, 4));
    return Chance(rng, 0.5) ? -v : v;
}

double NearPowerOfTen(Random& rng) {
    const double v = StepUlps(std::pow(10.0, Uniform(rng, -3, 19)), Uniform(rng, -64, 64));
    return Chance(rng, 0.5) ? -v : v;
}

double NearGeneralMidpoint(Random& rng) {
    const std::string text =
        Digits(rng, 1) + "." + Digits(rng, 13) + "5e" + std::to_string(Uniform(rng, 18, 307));
    const double v = StepUlps(FromText(text), Uniform(rng, -3, 3));
    return Chance(rng, 0.5) ? -v : v;
}

const FormatFamily kFormatFamilies[] = {
    {"AnyBitPattern", 100000, AnyFinite},
    {"FieldValues", 50000,
     [](Random& rng) {
         return FieldValue(rng, 7, 3);
     }},
    {"NearHundredthMidpoints", 150000, NearHundredthMidpoint},
    {"NearPowersOfTen", 20000, NearPowerOfTen},
    {"Denormals", 10000, Denormal},
    {"NearLargest", 5000,
     [](Random& rng) {
         return StepUlps(Chance(rng, 0.5) ? DBL_MAX : -DBL_MAX, 0) * std::pow(2.0, -Uniform(rng, 0, 3));
     }},
    {"NearGeneralFormMidpoints", 30000, NearGeneralMidpoint},
};

class FormatAgainstReferenceTest : public testing::TestWithParam<FormatFamily> {};

TEST_P(FormatAgainstReferenceTest, MatchesCharacterForCharacter) {
    const FormatFamily& family = GetParam();
    Random rng(20240611);
    int mismatches = 0;
    for (int i = 0; i < family.count; ++i) {
        const Separator& separator = kSeparators[i % 3];
        const SeparatorScope scope(separator.code);
        const double v = family.generate(rng);
        const std::string actual = calc::FormatCorrection(v);
        const std::string expected = reference::WriteCorrection(v, separator.utf8);
        if (VectorWriter* vectors = VectorWriter::Get()) {
            vectors->Format(separator.code, v, expected);
        }
        if (actual != expected && ++mismatches <= kReportedMismatches) {
            ADD_FAILURE() << Hex(v) << ": wrote \"" << actual << "\", expected \"" << expected << "\"";
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << family.count;
}

INSTANTIATE_TEST_SUITE_P(Families, FormatAgainstReferenceTest, testing::ValuesIn(kFormatFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Reading -------------------------------------------------------------------------------------

struct ParseFamily {
    const char* name;
    int count;
    std::string (*generate)(Random&, const std::string& separator);
};

std::string Blanks(Random& rng) {
    return Chance(rng, 0.7) ? "" : std::string(static_cast<std::size_t>(Uniform(rng, 1, 3)), ' ');
}

std::string Sign(Random& rng) {
    const int pick = Uniform(rng, 0, 3);
    return pick == 0 ? "-" : pick == 1 ? "+" : "";
}

std::string FieldText(Random& rng, const std::string& separator) {
    std::string text = Blanks(rng) + (Chance(rng, 0.3) ? "-" : "") + Digits(rng, Uniform(rng, 0, 6));
    if (Chance(rng, 0.7)) {
        text += separator + Digits(rng, Uniform(rng, 0, 4));
    }
    if (Chance(rng, 0.05)) {
        text += "e" + Sign(rng) + Digits(rng, Uniform(rng, 0, 2));
    }
    return text + Blanks(rng);
}

// Every item in every form, exponents around the 500 limit and the double range included.
std::string GrammarText(Random& rng, const std::string& separator) {
    std::string text = Blanks(rng) + Sign(rng) +
                       std::string(static_cast<std::size_t>(Uniform(rng, 0, 2)), '0') +
                       Digits(rng, Uniform(rng, 0, 25));
    if (Chance(rng, 0.6)) {
        text += separator + Digits(rng, Uniform(rng, 0, 25));
    }
    if (Chance(rng, 0.7)) {
        text += Chance(rng, 0.5) ? "e" : "E";
        text += Sign(rng) + std::string(static_cast<std::size_t>(Uniform(rng, 0, 3)), '0');
        const int pick = Uniform(rng, 0, 3);
        if (pick == 0) {
            text += Digits(rng, Uniform(rng, 0, 5));
        } else {
            const int exponent = pick == 1   ? Uniform(rng, 280, 345)
                                 : pick == 2 ? Uniform(rng, 490, 510)
                                             : Uniform(rng, 4990, 5010);
            text += std::to_string(exponent);
        }
    }
    return text + Blanks(rng);
}

// A valid text with one byte inserted, removed or replaced.
std::string MutatedText(Random& rng, const std::string& separator) {
    static const std::string kAlphabet[] = {
        "0",    "7", "-", "+",    "e",       "E", " ", "\t", "\xC2\xA0", "x", std::string(1, '\0'),
        "\xFF", ".", ",", "\xD9", "\xD9\xAB"};
    std::string text = Chance(rng, 0.5) ? FieldText(rng, separator) : GrammarText(rng, separator);
    const auto at = static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(text.size())));
    const std::string& piece = kAlphabet[Uniform(rng, 0, static_cast<int>(std::size(kAlphabet)) - 1)];
    switch (Uniform(rng, 0, 2)) {
    case 0:
        text.insert(at, piece);
        break;
    case 1:
        if (at < text.size()) {
            text.erase(at, 1);
        }
        break;
    default:
        text.replace(at, at < text.size() ? 1 : 0, piece);
        break;
    }
    return text;
}

std::string LongMantissa(Random& rng, const std::string& separator) {
    const int length = Uniform(rng, 20, 1200);
    const int point = Uniform(rng, 0, length);
    std::string digits =
        std::string(static_cast<std::size_t>(Uniform(rng, 0, 3) == 0 ? Uniform(rng, 0, 400) : 0), '0') +
        Digits(rng, length);
    if (Chance(rng, 0.3)) {
        digits += std::string(static_cast<std::size_t>(Uniform(rng, 1, 400)), '0');
    }
    const auto at = static_cast<std::size_t>(point);
    return Sign(rng) + digits.substr(0, at) + separator + digits.substr(at) + "e" +
           std::to_string(Uniform(rng, -1600, 400));
}

// Decimal texts right at, just below and just above the midpoint between two doubles: the cases
// where a conversion that is not exact rounds the wrong way.
std::string NearDoubleMidpoint(Random& rng, const std::string&) {
    double v = std::fabs(AnyFinite(rng));
    if (Chance(rng, 0.1)) {
        v = std::fabs(Denormal(rng));
    } else if (Chance(rng, 0.05)) {
        v = StepUlps(DBL_MAX, -Uniform(rng, 0, 2));
    }
    std::string text = MidpointDigits(v);
    const std::size_t e = text.find('e');
    switch (Uniform(rng, 0, 3)) {
    case 0: // exactly halfway
        break;
    case 1: // a hair above
        text.insert(e, "0000000001");
        break;
    case 2: { // a hair below
        std::string mantissa = text.substr(0, e);
        std::size_t i = mantissa.size();
        while (mantissa[--i] == '0') {
            mantissa[i] = '9';
        }
        --mantissa[i];
        text = mantissa + "9999999999" + text.substr(e);
        break;
    }
    default: { // cut to a printable length
        const std::size_t keep = static_cast<std::size_t>(Uniform(rng, 15, 40));
        const long exponent = std::stol(text.substr(e + 1));
        if (e > keep) {
            text = text.substr(0, keep) + "e" + std::to_string(exponent + static_cast<long>(e - keep));
        }
        break;
    }
    }
    return Sign(rng) + text;
}

std::string ExtremeExponent(Random& rng, const std::string& separator) {
    const std::string zeros(static_cast<std::size_t>(Uniform(rng, 0, 30)), '0');
    std::string mantissa = Chance(rng, 0.5) ? zeros + Digits(rng, Uniform(rng, 1, 20))
                                            : Digits(rng, Uniform(rng, 1, 3)) + separator + zeros +
                                                  Digits(rng, Uniform(rng, 0, 20));
    const int magnitude = Uniform(rng, 0, 3) == 0 ? Uniform(rng, 280, 4999) : Uniform(rng, 290, 345);
    return Sign(rng) + mantissa + (Chance(rng, 0.5) ? "e-" : "e") + std::to_string(magnitude) +
           zeros.substr(0, 1);
}

const ParseFamily kParseFamilies[] = {
    {"FieldTexts", 100000, FieldText},
    {"Grammar", 100000, GrammarText},
    {"Mutated", 100000, MutatedText},
    {"LongMantissas", 4000, LongMantissa},
    {"NearDoubleMidpoints", 20000, NearDoubleMidpoint},
    {"ExtremeExponents", 50000, ExtremeExponent},
};

class ParseAgainstReferenceTest : public testing::TestWithParam<ParseFamily> {};

// The reading is correctly rounded, which is stricter than the one unit in the last place that
// is allowed; the decision to accept or reject must agree exactly.
TEST_P(ParseAgainstReferenceTest, AgreesOnDecisionAndValue) {
    const ParseFamily& family = GetParam();
    Random rng(20240612);
    const reference::ReferenceReader readers[] = {reference::ReferenceReader(kSeparators[0].utf8),
                                                  reference::ReferenceReader(kSeparators[1].utf8),
                                                  reference::ReferenceReader(kSeparators[2].utf8)};
    int mismatches = 0;
    int accepted = 0;
    for (int i = 0; i < family.count; ++i) {
        const Separator& separator = kSeparators[i % 3];
        const SeparatorScope scope(separator.code);
        const std::string text = family.generate(rng, separator.utf8);
        const std::optional<double> actual = calc::ParseNumber(text);
        const std::optional<double> expected = readers[i % 3].Read(text);
        if (VectorWriter* vectors = VectorWriter::Get()) {
            vectors->Parse(separator.code, text, expected);
        }
        accepted += expected.has_value();
        const bool same =
            actual.has_value() == expected.has_value() && (!actual || SameBits(*actual, *expected));
        if (!same && ++mismatches <= kReportedMismatches) {
            ADD_FAILURE() << '"' << text.substr(0, 200) << (text.size() > 200 ? "...\"" : "\"") << ": read "
                          << (actual ? Hex(*actual) : "nothing") << ", expected "
                          << (expected ? Hex(*expected) : "nothing");
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << family.count;
    std::printf("%d texts, %d read, %d rejected\n", family.count, accepted, family.count - accepted);
}

INSTANTIATE_TEST_SUITE_P(Families, ParseAgainstReferenceTest, testing::ValuesIn(kParseFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Computing -----------------------------------------------------------------------------------

struct ComputeFamily {
    const char* name;
    int count;
    calc::AlignmentInput (*generate)(Random&);
};

calc::AlignmentInput FromValues(Random& rng, const std::function<double(int)>& value) {
    calc::AlignmentInput in{value(0), value(1), value(2), value(3), value(4),  value(5),
                            value(6), value(7), value(8), value(9), value(10), Uniform(rng, 0, 1)};
    if (Chance(rng, 0.02)) {
        in.R = Chance(rng, 0.5) ? 0.0 : -0.0;
        if (Chance(rng, 0.5)) {
            in.L1 = Chance(rng, 0.5) ? 0.0 : -0.0;
        }
    }
    return in;
}

calc::AlignmentInput FieldInput(Random& rng) {
    return FromValues(rng, [&](int field) {
        return field < 2 ? FieldValue(rng, 4, 1) : field == 2 ? FieldValue(rng, 3, 2) : FieldValue(rng, 1, 3);
    });
}

calc::AlignmentInput AnyBitsInput(Random& rng) {
    return FromValues(rng, [&](int) { return AnyFinite(rng); });
}

double Scaled(Random& rng, int lowExponent, int highExponent) {
    const double v = std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(rng),
                                Uniform(rng, lowExponent, highExponent));
    return Chance(rng, 0.5) ? -v : v;
}

// Lever ratios from 2^-2100 to 2^2100, with readings scaled so that the results spread from the
// denormals to beyond the largest double.
calc::AlignmentInput RatioInput(Random& rng) {
    const bool huge = Chance(rng, 0.5);
    const int l = huge ? Uniform(rng, 500, 1023) : Uniform(rng, -1074, -500);
    const int r = huge ? Uniform(rng, -1074, -500) : Uniform(rng, 500, 1023);
    const int target = Uniform(rng, -1080, 1030);
    const auto clamped = [](int e) {
        return std::clamp(e, -1100, 1024);
    };
    return FromValues(rng, [&](int field) {
        if (field < 2) {
            return Scaled(rng, l - 3, l);
        }
        if (field == 2) {
            return Scaled(rng, r - 3, r);
        }
        if (field < 7) {
            return Scaled(rng, clamped(target - 3), clamped(target));
        }
        return Scaled(rng, clamped(target - (l - r) - 3), clamped(target - (l - r)));
    });
}

// Results around the largest double: radial readings of ±(a few units below it), so that half
// their difference is near it, and axial terms around half a unit of it.
calc::AlignmentInput NearOverflowInput(Random& rng) {
    calc::AlignmentInput in = FromValues(rng, [&](int field) {
        if (field < 3) {
            return Scaled(rng, -1, 2);
        }
        if (field < 7) {
            return StepUlps(DBL_MAX, -Uniform(rng, 0, 64));
        }
        return Scaled(rng, 955, 980);
    });
    in.R3 = -in.R3;
    in.R4 = -in.R4;
    return in;
}

calc::AlignmentInput DenormalInput(Random& rng) {
    return FromValues(rng, [&](int field) { return field < 3 ? Scaled(rng, -8, 8) : Denormal(rng); });
}

// Readings within a few units of each other, so the differences cancel almost everything.
calc::AlignmentInput CancellingInput(Random& rng) {
    calc::AlignmentInput in = FieldInput(rng);
    in.R3 = StepUlps(in.R1, Uniform(rng, -3, 3));
    in.R4 = StepUlps(in.R2, Uniform(rng, -3, 3));
    in.A3 = StepUlps(in.A1, Uniform(rng, -3, 3));
    in.A4 = StepUlps(in.A2, Uniform(rng, -3, 3));
    return in;
}

const ComputeFamily kComputeFamilies[] = {
    {"FieldValues", 100000, FieldInput},      {"AnyBitPatterns", 50000, AnyBitsInput},
    {"HugeAndTinyRatios", 50000, RatioInput}, {"NearOverflow", 50000, NearOverflowInput},
    {"Denormals", 50000, DenormalInput},      {"Cancellation", 30000, CancellingInput},
};

std::string Describe(const calc::AlignmentInput& in) {
    return "L1 " + Hex(in.L1) + " L2 " + Hex(in.L2) + " R " + Hex(in.R) + " R1..R4 " + Hex(in.R1) + " " +
           Hex(in.R2) + " " + Hex(in.R3) + " " + Hex(in.R4) + " A1..A4 " + Hex(in.A1) + " " + Hex(in.A2) +
           " " + Hex(in.A3) + " " + Hex(in.A4) + " variant " + std::to_string(in.variant);
}

std::string Describe(const std::optional<calc::AlignmentResult>& r, const std::string& fault) {
    if (!r) {
        return fault;
    }
    return Hex(r->Z1) + " " + Hex(r->Z2) + " " + Hex(r->Y1) + " " + Hex(r->Y2);
}

class ComputeAgainstReferenceTest : public testing::TestWithParam<ComputeFamily> {};

TEST_P(ComputeAgainstReferenceTest, AgreesToTheBit) {
    const ComputeFamily& family = GetParam();
    Random rng(20240613);
    int mismatches = 0;
    int faults = 0;
    for (int i = 0; i < family.count; ++i) {
        const calc::AlignmentInput in = family.generate(rng);
        std::optional<calc::AlignmentResult> actual;
        std::string fault;
        try {
            actual = calc::ComputeAlignment(in);
        } catch (const calc::FloatingPointFault& f) {
            fault = f.what();
        }
        const reference::AlignmentOutcome expected = reference::ComputeAlignment(in);
        if (VectorWriter* vectors = VectorWriter::Get()) {
            vectors->Compute(in, expected.result, expected.fault);
        }
        faults += !expected.result;
        const bool same = actual ? expected.result && SameBits(actual->Z1, expected.result->Z1) &&
                                       SameBits(actual->Z2, expected.result->Z2) &&
                                       SameBits(actual->Y1, expected.result->Y1) &&
                                       SameBits(actual->Y2, expected.result->Y2)
                                 : !expected.result && fault == expected.fault;
        if (!same && ++mismatches <= kReportedMismatches) {
            ADD_FAILURE() << Describe(in) << ": got " << Describe(actual, fault) << ", expected "
                          << Describe(expected.result, expected.fault);
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << family.count;
    std::printf("%d inputs, %d faults\n", family.count, faults);
}

INSTANTIATE_TEST_SUITE_P(Families, ComputeAgainstReferenceTest, testing::ValuesIn(kComputeFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
