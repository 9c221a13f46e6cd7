#pragma once

#include "calc/WideInteger.h"

#include <cstdint>

namespace calc {

// A binary floating-point number with a 64-bit significand, as the x87 unit holds it: every
// operation is exact and then rounded once to 64 bits, to nearest even. Done on integers, so it
// gives the same bits on every processor and never touches the floating-point environment.
//
// The exponent is not limited: the formula's few steps on double operands stay far inside the
// x87's range, so neither overflow nor denormals of the extended format arise.
class Extended {
public:
    explicit Extended(double value);

    bool IsZero() const { return kind_ == Kind::Zero; }
    bool IsFinite() const { return kind_ == Kind::Zero || kind_ == Kind::Finite; }

    // Rounded once to double, to nearest even, with denormal results and infinity beyond the range.
    double ToDouble() const;

    Extended operator-() const;
    Extended Halved() const;
    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b) { return a + -b; }
    friend Extended operator*(const Extended& a, const Extended& b);
    friend Extended operator/(const Extended& a, const Extended& b);

private:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

    Extended(Kind kind, bool negative, int exponent = 0, std::uint64_t significand = 0)
        : significand_(significand)
        , exponent_(exponent)
        , kind_(kind)
        , negative_(negative) {}

    // The exact result magnitude * 2^scale, with sticky set when a nonzero part lies below the
    // magnitude's last bit, rounded to 64 bits.
    static Extended Rounded(bool negative, wide::UInt128 magnitude, int scale, bool sticky);

    // A finite value: significand * 2^(exponent - 63), the significand's top bit set.
    std::uint64_t significand_;
    int exponent_;
    Kind kind_;
    bool negative_;
};

} // namespace calc
