#pragma once

#include <cstdint>

// The two steps of the extended arithmetic that need more than 64 bits: the full product of two
// 64-bit integers, and the quotient of a 128-bit integer by a 64-bit one. Written once in plain
// 64-bit arithmetic, which every compiler has; where the compiler offers a 128-bit integer, that is
// used instead, and the tests check the two against each other. CENTROVKA_NO_INT128 keeps the plain
// version even then, to build the core as a compiler without one would.

#if defined(__SIZEOF_INT128__) && !defined(CENTROVKA_NO_INT128)
#define CENTROVKA_HAS_INT128 1
#endif

namespace calc::wide {

struct UInt128 {
    std::uint64_t high;
    std::uint64_t low;

    friend bool operator==(const UInt128&, const UInt128&) = default;
};

struct QuotientRemainder {
    std::uint64_t quotient;
    std::uint64_t remainder;

    friend bool operator==(const QuotientRemainder&, const QuotientRemainder&) = default;
};

namespace portable {

inline UInt128 Multiply(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kHalf = 0xFFFFFFFFu;
    const std::uint64_t aLow = a & kHalf, aHigh = a >> 32;
    const std::uint64_t bLow = b & kHalf, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highHigh = aHigh * bHigh;
    // The middle column is the sum of three 32-bit numbers, so it cannot overflow.
    const std::uint64_t middle = (lowLow >> 32) + (highLow & kHalf) + (lowHigh & kHalf);
    return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32), (middle << 32) | (lowLow & kHalf)};
}

// Long division in base 2^32 (Knuth's algorithm D for a two-digit divisor). The divisor must have its
// top bit set and exceed n.high, so that the quotient fits in 64 bits.
inline QuotientRemainder DivideNormalized(UInt128 n, std::uint64_t divisor) {
    constexpr std::uint64_t kBase = 1ull << 32;
    constexpr std::uint64_t kHalf = kBase - 1;
    const std::uint64_t d1 = divisor >> 32, d0 = divisor & kHalf;
    const std::uint64_t n1 = n.low >> 32, n0 = n.low & kHalf;

    // One quotient digit of (high * 2^32 + next) / divisor, where high < divisor; returns the digit
    // and leaves the remainder in high.
    const auto digit = [&](std::uint64_t& high, std::uint64_t next) {
        std::uint64_t q = high / d1;
        std::uint64_t r = high - q * d1;
        while (q >= kBase || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >= kBase) {
                break;
            }
        }
        high = ((high << 32) | next) - q * divisor; // the wrap-around cancels: the result is < divisor
        return q;
    };
    std::uint64_t rest = n.high;
    const std::uint64_t q1 = digit(rest, n1);
    const std::uint64_t q0 = digit(rest, n0);
    return {(q1 << 32) | q0, rest};
}

} // namespace portable

#if defined(CENTROVKA_HAS_INT128)
namespace native {

__extension__ typedef unsigned __int128 Type;

inline UInt128 Multiply(std::uint64_t a, std::uint64_t b) {
    const Type product = static_cast<Type>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

inline QuotientRemainder DivideNormalized(UInt128 n, std::uint64_t divisor) {
    const Type dividend = (static_cast<Type>(n.high) << 64) | n.low;
    return {static_cast<std::uint64_t>(dividend / divisor), static_cast<std::uint64_t>(dividend % divisor)};
}

} // namespace native
namespace chosen = native;
#else
namespace chosen = portable;
#endif

inline UInt128 Multiply(std::uint64_t a, std::uint64_t b) {
    return chosen::Multiply(a, b);
}

inline QuotientRemainder DivideNormalized(UInt128 n, std::uint64_t divisor) {
    return chosen::DivideNormalized(n, divisor);
}

} // namespace calc::wide
