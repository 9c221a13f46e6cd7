#include "calc/Alignment.h"

#include "calc/DecimalSeparator.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace calc {

namespace {

// Every double and every midpoint between two doubles has at most 767 significant digits, so a
// mantissa cut after one digit less than this, with a final 1 standing in for a nonzero rest,
// rounds exactly as the full one.
constexpr std::size_t kKeptDigits = 800;

// The largest double written out in full; a text above it fails even though it would round to it.
constexpr std::string_view kLargestDoubleDigits =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817154"
    "04"
    "58953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133"
    "94"
    "2304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";
constexpr int kLargestDoubleDecade = 309; // 10^308 <= DBL_MAX < 10^309

// Below 10^-324 a magnitude is less than half the smallest double and reads as zero.
constexpr int kSmallestDecade = -323;

constexpr int kExponentLimit = 500;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class Cursor {
public:
    explicit Cursor(std::string_view text)
        : p_(text.data())
        , end_(text.data() + text.size()) {}

    bool AtEnd() const { return p_ == end_; }

    bool Take(char c) {
        if (p_ != end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    bool Take(std::string_view bytes) {
        if (static_cast<std::size_t>(end_ - p_) >= bytes.size() &&
            std::memcmp(p_, bytes.data(), bytes.size()) == 0) {
            p_ += bytes.size();
            return true;
        }
        return false;
    }
    void SkipBlanks() {
        while (p_ != end_ && *p_ == ' ') {
            ++p_;
        }
    }
    std::string_view TakeDigits() {
        const char* begin = p_;
        while (p_ != end_ && IsDigit(*p_)) {
            ++p_;
        }
        return {begin, static_cast<std::size_t>(p_ - begin)};
    }
    // Digits are taken only while the exponent read so far is below the limit.
    int TakeExponentDigits() {
        int exponent = 0;
        while (exponent < kExponentLimit && p_ != end_ && IsDigit(*p_)) {
            exponent = exponent * 10 + (*p_ - '0');
            ++p_;
        }
        return exponent;
    }

private:
    const char* p_;
    const char* end_;
};

// The significant digits of the mantissa, without leading or trailing zeros, and the decade of
// the first one: the mantissa is 0.digits * 10^decade.
class Significand {
public:
    Significand(std::string_view integer, std::string_view fraction) {
        Append(integer);
        Append(fraction);
        decade_ = static_cast<long>(integer.size()) - leadingZeros_;
        if (droppedNonzero_) {
            digits_[kKeptDigits - 1] = '1';
            size_ = kKeptDigits;
        }
    }

    bool IsZero() const { return size_ == 0; }
    std::string_view Digits() const { return {digits_, size_}; }
    long Decade() const { return decade_; }

private:
    void Append(std::string_view run) {
        for (const char c : run) {
            if (count_ == 0 && c == '0') {
                ++leadingZeros_;
                continue;
            }
            if (count_ < kKeptDigits) {
                digits_[count_] = c;
                if (c != '0') {
                    size_ = count_ + 1;
                }
            } else if (c != '0') {
                droppedNonzero_ = true;
            }
            ++count_;
        }
    }

    char digits_[kKeptDigits];
    std::size_t count_ = 0;
    std::size_t size_ = 0;
    long leadingZeros_ = 0;
    long decade_ = 0;
    bool droppedNonzero_ = false;
};

// The common short texts: with at most 15 digits and a power of ten up to 10^22 both operands
// are exact doubles, so one multiplication or division rounds the value correctly.
std::optional<double> ExactlyRounded(std::string_view digits, long decade) {
    // One rounding only if the product is not held wider first (x87 code keeps it in 80 bits).
    static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double at every step");
    constexpr std::size_t kExactDigits = 15;
    constexpr long kExactPower = 22;
    static constexpr double kPowers[kExactPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const long power = decade - static_cast<long>(digits.size());
    if (digits.size() > kExactDigits || power > kExactPower || power < -kExactPower) {
        return std::nullopt;
    }
    std::uint64_t mantissa = 0;
    for (const char c : digits) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    }
    const auto m = static_cast<double>(mantissa);
    return power >= 0 ? m * kPowers[power] : m / kPowers[-power];
}

} // namespace

std::optional<double> ParseNumber(std::string_view utf8Text) {
    const SeparatorText separator = CurrentSeparatorText();
    Cursor cursor(utf8Text);

    cursor.SkipBlanks();
    const bool negative = cursor.Take('-');
    if (!negative) {
        cursor.Take('+');
    }
    const std::string_view integer = cursor.TakeDigits();
    const bool hasSeparator = cursor.Take(separator.View());
    const std::string_view fraction = hasSeparator ? cursor.TakeDigits() : std::string_view{};
    if (integer.empty() && !hasSeparator) {
        return std::nullopt;
    }
    int exponent = 0;
    if (cursor.Take('E') || cursor.Take('e')) {
        const bool exponentNegative = cursor.Take('-');
        if (!exponentNegative) {
            cursor.Take('+');
        }
        exponent = cursor.TakeExponentDigits();
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    cursor.SkipBlanks();
    if (!cursor.AtEnd()) {
        return std::nullopt;
    }

    const double zero = negative ? -0.0 : 0.0;
    const Significand significand(integer, fraction);
    if (significand.IsZero()) {
        return zero;
    }
    const long decade = significand.Decade() + exponent;
    if (decade > kLargestDoubleDecade) {
        return std::nullopt;
    }
    if (decade < kSmallestDecade) {
        return zero;
    }

    const std::string_view digits = significand.Digits();
    if (const std::optional<double> exact = ExactlyRounded(digits, decade)) {
        return negative ? -*exact : *exact;
    }
    char text[kKeptDigits + 8];
    char* end = std::copy(digits.begin(), digits.end(), text);
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, decade - static_cast<long>(digits.size())).ptr;
    double magnitude = 0;
    const auto [ptr, error] = std::from_chars(text, end, magnitude);
    if (error == std::errc::result_out_of_range) {
        if (decade > 0) {
            return std::nullopt;
        }
        return zero;
    }
    if (error != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    if (magnitude == std::numeric_limits<double>::max() && decade == kLargestDoubleDecade &&
        digits > kLargestDoubleDigits) {
        return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

} // namespace calc
