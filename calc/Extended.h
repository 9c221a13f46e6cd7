#pragma once

#include "calc/WideInteger.h"

#include <bit>
#include <cassert>
#include <cstdint>

namespace calc {

// A binary floating-point number with a 64-bit significand, as the x87 unit holds it: every
// operation is exact and then rounded once to 64 bits, to nearest even. Done on integers, so it
// gives the same bits on every processor and never touches the floating-point environment.
//
// Internal to the core: only the formula uses it, on double operands, for a few dozen steps.
// Limits it relies on rather than handles:
// - the exponent is not clamped to the x87's range; the formula's steps stay far inside it, so
//   neither overflow nor denormals of the extended format arise. kExponentLimit asserts that no
//   chain of operations comes near the int's range either.
// - every NaN result is negative, as the x87's default NaN (the "indefinite") is; ToDouble keeps
//   that sign, which the formatter never shows but the bit-exact tests compare.
class Extended {
public:
    static constexpr int kExponentLimit = 1 << 20;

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
        , negative_(negative) {
        assert(kind != Kind::Finite || (significand >> 63) != 0); // normalised
        assert(exponent > -kExponentLimit && exponent < kExponentLimit);
        assert(kind != Kind::NaN || negative);
    }

    // The exact result magnitude * 2^scale, with sticky set when a nonzero part lies below the
    // magnitude's last bit, rounded to 64 bits. The magnitude must not be zero: an exact zero is
    // the caller's to return (its sign depends on the operation), and normalising it would shift
    // by 128.
    static Extended Rounded(bool negative, wide::UInt128 magnitude, int scale, bool sticky);

    // A finite value: significand * 2^(exponent - 63), the significand's top bit set.
    std::uint64_t significand_;
    int exponent_;
    Kind kind_;
    bool negative_;
};

// Defined here, so that the formula's few dozen operations inline into it.

namespace extended_detail {

using wide::UInt128;

constexpr std::uint64_t kTopBit = 1ull << 63;
constexpr std::uint64_t kSignBit = 1ull << 63;
constexpr int kDoubleBias = 1023;
constexpr int kDoubleFractionBits = 52;
constexpr std::uint64_t kDoubleInfinity = 0x7FFull << kDoubleFractionBits;
constexpr std::uint64_t kDoubleQuietNaN = 0x7FF8ull << 48;

// n shifted right by 0 < count < 128; sticky collects whether a set bit fell off.
inline UInt128 ShiftRight(UInt128 n, int count, bool& sticky) {
    if (count < 64) {
        sticky = (n.low << (64 - count)) != 0;
        return {n.high >> count, (n.low >> count) | (n.high << (64 - count))};
    }
    sticky = n.low != 0 || (count > 64 && (n.high << (128 - count)) != 0);
    return {0, n.high >> (count - 64)};
}

inline UInt128 ShiftLeft(UInt128 n, int count) {
    if (count == 0) {
        return n;
    }
    if (count < 64) {
        return {(n.high << count) | (n.low >> (64 - count)), n.low << count};
    }
    return {n.low << (count - 64), 0};
}

} // namespace extended_detail

inline Extended Extended::Rounded(bool negative, wide::UInt128 magnitude, int scale, bool sticky) {
    assert(magnitude.high != 0 || magnitude.low != 0);
    const int leadingZeros =
        magnitude.high != 0 ? std::countl_zero(magnitude.high) : 64 + std::countl_zero(magnitude.low);
    const wide::UInt128 normal = extended_detail::ShiftLeft(magnitude, leadingZeros);
    std::uint64_t significand = normal.high;
    int exponent = scale - leadingZeros + 127;
    const bool half = (normal.low & extended_detail::kTopBit) != 0;
    const bool beyondHalf = (normal.low << 1) != 0 || sticky;
    if (half && (beyondHalf || (significand & 1) != 0) && ++significand == 0) {
        significand = extended_detail::kTopBit;
        ++exponent;
    }
    return {Kind::Finite, negative, exponent, significand};
}

inline Extended::Extended(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    negative_ = (bits & extended_detail::kSignBit) != 0;
    const int biased = static_cast<int>((bits >> extended_detail::kDoubleFractionBits) & 0x7FF);
    const std::uint64_t fraction = bits & ((1ull << extended_detail::kDoubleFractionBits) - 1);
    significand_ = 0;
    exponent_ = 0;
    if (biased == 0x7FF) {
        kind_ = fraction == 0 ? Kind::Infinite : Kind::NaN;
    } else if (biased != 0) {
        kind_ = Kind::Finite;
        significand_ = (fraction | (1ull << extended_detail::kDoubleFractionBits)) << 11;
        exponent_ = biased - extended_detail::kDoubleBias;
    } else if (fraction != 0) { // denormal: normalised here, as the x87 loads it
        kind_ = Kind::Finite;
        const int shift = std::countl_zero(fraction);
        significand_ = fraction << shift;
        exponent_ = 1 - extended_detail::kDoubleBias - (shift - 11);
    } else {
        kind_ = Kind::Zero;
    }
}

inline double Extended::ToDouble() const {
    const std::uint64_t sign = negative_ ? extended_detail::kSignBit : 0;
    switch (kind_) {
    case Kind::Zero:
        return std::bit_cast<double>(sign);
    case Kind::Infinite:
        return std::bit_cast<double>(sign | extended_detail::kDoubleInfinity);
    case Kind::NaN:
        return std::bit_cast<double>(sign | extended_detail::kDoubleQuietNaN);
    case Kind::Finite:
        break;
    }
    const int biased = exponent_ + extended_detail::kDoubleBias;
    if (biased >= 0x7FF) {
        return std::bit_cast<double>(sign | extended_detail::kDoubleInfinity);
    }
    // A normal result keeps 53 bits; a denormal one fewer, down to none below half the smallest.
    const int dropped = biased >= 1 ? 11 : 12 - biased;
    if (dropped > 64) {
        return std::bit_cast<double>(sign);
    }
    std::uint64_t bits = dropped < 64 ? significand_ >> dropped : 0;
    if (biased >= 1) {
        // The kept top bit adds one to the biased exponent field.
        bits += static_cast<std::uint64_t>(biased - 1) << extended_detail::kDoubleFractionBits;
    }
    const std::uint64_t halfBit = 1ull << (dropped - 1);
    const std::uint64_t rest = significand_ & ((halfBit << 1) - 1);
    // A carry out of the fraction moves on into the exponent: to the next binade, from the
    // denormals to the smallest normal, or from the largest double to infinity.
    if (rest > halfBit || (rest == halfBit && (bits & 1) != 0)) {
        ++bits;
    }
    return std::bit_cast<double>(sign | bits);
}

inline Extended Extended::operator-() const {
    Extended negated = *this;
    negated.negative_ = !negative_;
    return negated;
}

inline Extended Extended::Halved() const {
    Extended half = *this;
    if (kind_ == Kind::Finite) {
        --half.exponent_;
    }
    return half;
}

inline Extended operator+(const Extended& a, const Extended& b) {
    using Kind = Extended::Kind;
    if (a.kind_ != Kind::Finite || b.kind_ != Kind::Finite) {
        if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) {
            return {Kind::NaN, true};
        }
        if (a.kind_ == Kind::Infinite) {
            return b.kind_ == Kind::Infinite && b.negative_ != a.negative_ ? Extended{Kind::NaN, true} : a;
        }
        if (b.kind_ == Kind::Infinite) {
            return b;
        }
        if (a.kind_ == Kind::Zero) {
            // -0 + -0 is -0; +0 + -0 is +0 when rounding to nearest.
            return b.kind_ == Kind::Zero ? Extended{Kind::Zero, a.negative_ && b.negative_} : b;
        }
        return a;
    }
    const bool aLarger =
        a.exponent_ > b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ >= b.significand_);
    const Extended& large = aLarger ? a : b;
    const Extended& small = aLarger ? b : a;

    // The larger one at bit 126, so that a sum has room for its carry; the smaller one aligned to
    // it. Bits of the smaller one shift out only when the exponents are 64 or more apart.
    const wide::UInt128 big{large.significand_ >> 1, large.significand_ << 63};
    wide::UInt128 other{small.significand_ >> 1, small.significand_ << 63};
    const int distance = large.exponent_ - small.exponent_;
    bool sticky = false;
    if (distance >= 128) {
        other = {0, 0};
        sticky = true;
    } else if (distance > 0) {
        other = extended_detail::ShiftRight(other, distance, sticky);
    }

    wide::UInt128 sum;
    if (large.negative_ == small.negative_) {
        sum.low = big.low + other.low;
        sum.high = big.high + other.high + (sum.low < big.low ? 1 : 0);
    } else {
        // What fell off makes the exact difference a fraction of the last bit smaller: one less,
        // with the fraction kept as sticky.
        const std::uint64_t subtrahend = other.low + (sticky ? 1 : 0);
        const std::uint64_t carry = subtrahend < other.low ? 1 : 0;
        sum.low = big.low - subtrahend;
        sum.high = big.high - other.high - carry - (big.low < subtrahend ? 1 : 0);
        if (sum.high == 0 && sum.low == 0) {
            return {Kind::Zero, false}; // an exact cancellation is +0
        }
    }
    return Extended::Rounded(large.negative_, sum, large.exponent_ - 126, sticky);
}

inline Extended operator*(const Extended& a, const Extended& b) {
    using Kind = Extended::Kind;
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ != Kind::Finite || b.kind_ != Kind::Finite) {
        if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) {
            return {Kind::NaN, true};
        }
        if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
            const bool zeroFactor = a.kind_ == Kind::Zero || b.kind_ == Kind::Zero;
            return zeroFactor ? Extended{Kind::NaN, true} : Extended{Kind::Infinite, negative};
        }
        return {Kind::Zero, negative};
    }
    return Extended::Rounded(negative, wide::Multiply(a.significand_, b.significand_),
                             a.exponent_ + b.exponent_ - 126, false);
}

inline Extended operator/(const Extended& a, const Extended& b) {
    using Kind = Extended::Kind;
    const bool negative = a.negative_ != b.negative_;
    if (a.kind_ != Kind::Finite || b.kind_ != Kind::Finite) {
        if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN || a.kind_ == b.kind_) {
            return {Kind::NaN, true}; // 0/0 and inf/inf as well
        }
        if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Zero) {
            return {Kind::Infinite, negative};
        }
        return {Kind::Zero, negative};
    }
    // The dividend scaled so that the quotient has exactly 64 bits; the remainder then decides the
    // rounding.
    int exponent = a.exponent_ - b.exponent_;
    wide::UInt128 dividend{a.significand_ >> 1, a.significand_ << 63};
    if (a.significand_ < b.significand_) {
        dividend = {a.significand_, 0};
        --exponent;
    }
    auto [quotient, remainder] = wide::DivideNormalized(dividend, b.significand_);
    const std::uint64_t toNext = b.significand_ - remainder;
    if ((remainder > toNext || (remainder == toNext && (quotient & 1) != 0)) && ++quotient == 0) {
        quotient = extended_detail::kTopBit;
        ++exponent;
    }
    return {Kind::Finite, negative, exponent, quotient};
}

} // namespace calc
