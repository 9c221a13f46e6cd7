// The 128-bit steps of the extended arithmetic in plain 64-bit code, which the core uses where the
// compiler has no 128-bit integer (MSVC): checked by the identities that define them, against the
// compiler's 128-bit integer where there is one, and on the values where long division is hardest.
#include "calc/WideInteger.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using calc::wide::QuotientRemainder;
using calc::wide::UInt128;
namespace portable = calc::wide::portable;

constexpr std::uint64_t kMax = ~0ull;
constexpr std::uint64_t kTop = 1ull << 63;

// The product in 16-bit pieces, as on paper: slow, but too simple to share a mistake with the others.
UInt128 SchoolProduct(std::uint64_t a, std::uint64_t b) {
    std::uint32_t digits[8] = {};
    for (int i = 0; i < 4; ++i) {
        std::uint32_t carry = 0;
        for (int j = 0; j < 4; ++j) {
            const std::uint32_t x = (a >> (16 * i)) & 0xFFFF, y = (b >> (16 * j)) & 0xFFFF;
            const std::uint64_t t = static_cast<std::uint64_t>(x) * y + digits[i + j] + carry;
            digits[i + j] = static_cast<std::uint32_t>(t & 0xFFFF);
            carry = static_cast<std::uint32_t>(t >> 16);
        }
        digits[i + 4] += carry;
    }
    UInt128 r{0, 0};
    for (int k = 0; k < 4; ++k) {
        r.low |= static_cast<std::uint64_t>(digits[k]) << (16 * k);
        r.high |= static_cast<std::uint64_t>(digits[k + 4]) << (16 * k);
    }
    return r;
}

// n = q * d + r with r < d: the definition of the quotient and remainder.
bool Divides(UInt128 n, std::uint64_t d, QuotientRemainder qr) {
    const UInt128 p = SchoolProduct(qr.quotient, d);
    const std::uint64_t low = p.low + qr.remainder;
    const std::uint64_t high = p.high + (low < p.low ? 1 : 0);
    return qr.remainder < d && low == n.low && high == n.high;
}

std::vector<std::uint64_t> HardValues() {
    return {0,
            1,
            2,
            0xFFFFFFFF,
            0x100000000,
            0x100000001,
            kTop,
            kTop + 1,
            kTop - 1,
            kMax,
            kMax - 1,
            0x80000000FFFFFFFF,
            0xFFFFFFFF00000000,
            0xFFFFFFFF00000001,
            0x8000000100000000,
            0xFFFFFFFE00000001};
}

TEST(WideIntegerTest, MultipliesExactly) {
    std::mt19937_64 rng(128);
    std::vector<std::uint64_t> values = HardValues();
    for (int i = 0; i < 2000; ++i) {
        values.push_back(rng() >> (rng() % 64));
    }
    int mismatches = 0;
    for (const std::uint64_t a : values) {
        for (const std::uint64_t b :
             {values[rng() % values.size()], values[rng() % values.size()], a, kMax}) {
            const UInt128 expected = SchoolProduct(a, b);
            mismatches += !(portable::Multiply(a, b) == expected);
            mismatches += !(calc::wide::Multiply(a, b) == expected);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Long division estimates each 32-bit quotient digit and corrects it; divisors whose lower half is large
// against the upper one, and remainders just below the divisor, need the correction most.
TEST(WideIntegerTest, DividesExactly) {
    std::mt19937_64 rng(64);
    std::vector<std::uint64_t> divisors;
    for (const std::uint64_t v : HardValues()) {
        if (v & kTop) {
            divisors.push_back(v);
        }
    }
    for (int i = 0; i < 3000; ++i) {
        divisors.push_back(rng() | kTop);
        divisors.push_back(kTop | (rng() >> (rng() % 64)));
    }
    int mismatches = 0;
    int cases = 0;
    for (const std::uint64_t d : divisors) {
        for (const std::uint64_t high :
             {std::uint64_t{0}, d - 1, d >> 1, rng() % d, d - 1 - (rng() % 65536)}) {
            for (const std::uint64_t low : {std::uint64_t{0}, kMax, rng(), d, kMax - d}) {
                const UInt128 n{high, low};
                const QuotientRemainder qr = portable::DivideNormalized(n, d);
                mismatches += !Divides(n, d, qr);
                mismatches += !(calc::wide::DivideNormalized(n, d) == qr);
                ++cases;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << cases;
}

} // namespace
