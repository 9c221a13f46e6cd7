#include "AdversarialInputs.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace adversarial {

using calc::AlignmentInput;

namespace {

int Uniform(Random& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

bool Chance(Random& rng, int percent) {
    return Uniform(rng, 0, 99) < percent;
}

double Signed(Random& rng, double v) {
    return Chance(rng, 50) ? -v : v;
}

double AnyFinite(Random& rng) {
    for (;;) {
        const double v = std::bit_cast<double>(rng());
        if (std::isfinite(v)) {
            return v;
        }
    }
}

// A significand with only a few bits set (or, now and then, a few clear): sums and products of such
// numbers land exactly on the rounding boundaries at the 53rd and 64th bit, and carry through them.
double Sparse(Random& rng, int exponent) {
    std::uint64_t fraction = 0;
    for (int bits = Uniform(rng, 0, 3); bits > 0; --bits) {
        fraction |= 1ull << Uniform(rng, 0, 51);
    }
    if (Chance(rng, 30)) {
        fraction = ~fraction & ((1ull << 52) - 1);
    }
    return Signed(rng, std::ldexp(static_cast<double>((1ull << 52) | fraction), exponent - 52));
}

double Scaled(Random& rng, int low, int high) {
    return Signed(rng,
                  std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(rng), Uniform(rng, low, high)));
}

// Readings as typed: a few integer digits and up to three decimals.
double Typed(Random& rng, int maxWhole) {
    return Signed(rng, static_cast<double>(Uniform(rng, 0, maxWhole * 1000)) / 1000.0);
}

AlignmentInput Input(Random& rng, double l1, double l2, double r, double r1, double r2, double r3, double r4,
                     double a1, double a2, double a3, double a4) {
    return {l1, l2, r, r1, r2, r3, r4, a1, a2, a3, a4, Uniform(rng, 0, 1)};
}

} // namespace

AlignmentInput FieldValues(Random& rng) {
    return Input(rng, Typed(rng, 3000), Typed(rng, 3000), Typed(rng, 500), Typed(rng, 5), Typed(rng, 5),
                 Typed(rng, 5), Typed(rng, 5), Typed(rng, 5), Typed(rng, 5), Typed(rng, 5), Typed(rng, 5));
}

AlignmentInput AnyBitPatterns(Random& rng) {
    return Input(rng, AnyFinite(rng), AnyFinite(rng), AnyFinite(rng), AnyFinite(rng), AnyFinite(rng),
                 AnyFinite(rng), AnyFinite(rng), AnyFinite(rng), AnyFinite(rng), AnyFinite(rng),
                 AnyFinite(rng));
}

// Sparse values whose exponents differ by up to 70, and often a power of two for R so that the ratio
// keeps L's bits: the differences, products and sums are then exact halves at the 64th bit again and
// again.
AlignmentInput TiesAt64(Random& rng) {
    const int base = Uniform(rng, -40, 40);
    const auto near = [&](int spread) {
        return Sparse(rng, base + Uniform(rng, -spread, spread));
    };
    const double r = Chance(rng, 50) ? Signed(rng, std::ldexp(1.0, Uniform(rng, -8, 8))) : near(4);
    return Input(rng, near(8), near(8), r, near(2), near(2), near(70), near(70), near(35), near(35), near(70),
                 near(70));
}

// A radial difference that is exactly a double plus half its unit (x - (-ulp/2)), and an axial term a
// little above or below that unit's 2^-11 or far smaller: after rounding to 64 bits the sum is a
// midpoint, or just off one, and the double must come from the 64-bit value, not the exact one.
AlignmentInput DoubleRounding(Random& rng) {
    const int e = Uniform(rng, -30, 30);
    const double x = Sparse(rng, e);
    const double halfUnit = std::ldexp(x > 0 ? 1.0 : -1.0, e - 53);
    const double tiny = Sparse(rng, e - 53 - Uniform(rng, 1, 25));
    const double l =
        Chance(rng, 50) ? std::ldexp(1.0, Uniform(rng, -3, 3)) : Sparse(rng, Uniform(rng, -3, 3));
    const double r =
        Chance(rng, 70) ? std::ldexp(1.0, Uniform(rng, -3, 3)) : Sparse(rng, Uniform(rng, -3, 3));
    const double scaledTiny = tiny * r / l; // the ratio l/r brings it back near `tiny`
    return Input(rng, l, Sparse(rng, 0), r, x, x, -halfUnit, halfUnit, scaledTiny, -scaledTiny,
                 Chance(rng, 50) ? 0.0 : scaledTiny * 0x1p-12, 0.0);
}

// Results from below half the smallest denormal to the smallest normals, midpoints of the denormal
// spacing among them: a denormal d plus half a unit, nudged by a far smaller axial term.
AlignmentInput NearDenormals(Random& rng) {
    if (Chance(rng, 50)) {
        const int target = Uniform(rng, -1085, -1015);
        return Input(rng, Scaled(rng, -4, 4), Scaled(rng, -4, 4), Scaled(rng, -4, 4),
                     Scaled(rng, target - 2, target), Scaled(rng, target - 2, target),
                     Scaled(rng, target - 2, target), Scaled(rng, target - 2, target),
                     Scaled(rng, target - 2, target), Scaled(rng, target - 2, target),
                     Scaled(rng, target - 2, target), Scaled(rng, target - 2, target));
    }
    const std::uint64_t units = rng() >> Uniform(rng, 12, 63); // d in units of the smallest denormal
    const double twice = std::ldexp(static_cast<double>(units), -1073);
    const double halfUnit = Chance(rng, 80) ? std::ldexp(1.0, -1074) : 0.0; // doubled like d
    const int axialExponent = -1000 + Uniform(rng, -20, 20);
    const int leverExponent = Uniform(rng, -2, 2);
    const double axial = Sparse(rng, axialExponent);
    // axial * L / R about 2^-(1076 + k): below half the unit, within or beyond the 64 bits of the sum
    const double r = std::ldexp(1.0, axialExponent + leverExponent + 1076 + Uniform(rng, 1, 40));
    return Input(rng, Sparse(rng, leverExponent), Sparse(rng, Uniform(rng, -2, 2)), Signed(rng, r),
                 Signed(rng, twice), twice, -halfUnit, halfUnit, axial, -axial, 0.0,
                 Chance(rng, 50) ? axial : 0.0);
}

// Results around the largest double: radial readings a few units below it with opposite signs, so
// that half their difference is near it, and axial terms around half its unit, 2^970.
AlignmentInput NearOverflow(Random& rng) {
    const auto nearLargest = [&] {
        double v = DBL_MAX;
        for (int steps = Uniform(rng, 0, 3) == 0 ? 0 : Uniform(rng, 0, 40); steps > 0; --steps) {
            v = std::nextafter(v, 0.0);
        }
        return v;
    };
    const double r1 = nearLargest(), r2 = nearLargest();
    const double l = Chance(rng, 50) ? 1.0 : Sparse(rng, Uniform(rng, -1, 1));
    const double r = Chance(rng, 50) ? 1.0 : Sparse(rng, Uniform(rng, -1, 1));
    const auto axial = [&] {
        return Chance(rng, 50) ? Sparse(rng, Uniform(rng, 960, 975)) : Scaled(rng, 955, 980);
    };
    return Input(rng, l, Sparse(rng, Uniform(rng, -1, 1)), r, Signed(rng, r1), Signed(rng, r2), -r1, -r2,
                 axial(), axial(), Chance(rng, 50) ? 0.0 : axial(), 0.0);
}

// Zeros of both signs, and values that cancel exactly, in every place; R = ±0 now and then.
AlignmentInput SignedZeros(Random& rng) {
    const double v = Typed(rng, 50);
    const double w = Sparse(rng, Uniform(rng, -5, 5));
    const auto pick = [&] {
        switch (Uniform(rng, 0, 5)) {
        case 0:
            return 0.0;
        case 1:
            return -0.0;
        case 2:
            return v;
        case 3:
            return -v;
        case 4:
            return w;
        default:
            return -w;
        }
    };
    AlignmentInput in =
        Input(rng, pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick());
    if (in.R == 0 && Chance(rng, 80)) {
        in.R = Sparse(rng, 0);
    }
    return in;
}

// Lever ratios from 2^-2100 to 2^2100, with readings scaled so that the results spread from below the
// denormals to beyond the largest double.
AlignmentInput HugeAndTinyRatios(Random& rng) {
    const bool huge = Chance(rng, 50);
    const int l = huge ? Uniform(rng, 500, 1023) : Uniform(rng, -1074, -500);
    const int r = huge ? Uniform(rng, -1074, -500) : Uniform(rng, 500, 1023);
    const int target = Uniform(rng, -1080, 1030);
    const auto clamped = [](int e) {
        return std::clamp(e, -1100, 1024);
    };
    const auto reading = [&] {
        return Scaled(rng, clamped(target - 3), clamped(target));
    };
    const auto axial = [&] {
        return Scaled(rng, clamped(target - (l - r) - 3), clamped(target - (l - r)));
    };
    return Input(rng, Scaled(rng, l - 3, l), Scaled(rng, l - 3, l), Scaled(rng, r - 3, r), reading(),
                 reading(), reading(), reading(), axial(), axial(), axial(), axial());
}

// Readings within a few units of each other, so that the differences cancel nearly everything.
AlignmentInput Cancellation(Random& rng) {
    AlignmentInput in = FieldValues(rng);
    const auto step = [&](double v) {
        for (int n = Uniform(rng, -3, 3); n != 0; n += n > 0 ? -1 : 1) {
            v = std::nextafter(v, n > 0 ? INFINITY : -INFINITY);
        }
        return v;
    };
    in.R3 = step(in.R1);
    in.R4 = step(in.R2);
    in.A3 = step(in.A1);
    in.A4 = step(in.A2);
    return in;
}

// Infinities and NaN, which the window never passes: the same answers as the x87 gives, NaN for NaN.
AlignmentInput NonFinite(Random& rng) {
    const auto pick = [&] {
        switch (Uniform(rng, 0, 4)) {
        case 0:
            return std::numeric_limits<double>::infinity();
        case 1:
            return -std::numeric_limits<double>::infinity();
        case 2:
            return std::numeric_limits<double>::quiet_NaN();
        case 3:
            return 0.0;
        default:
            return Typed(rng, 100);
        }
    };
    return Input(rng, pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick(), pick());
}

} // namespace adversarial
