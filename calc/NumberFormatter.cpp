#include "calc/Alignment.h"

#include "calc/DecimalSeparator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace calc {

namespace {

constexpr int kRenderedDigits = 18;
constexpr int kGeneralDigits = 15;
constexpr int kDecimals = 2;
constexpr double kGeneralFormFrom = 1e18;

// |value| to 18 significant digits, rounded to nearest from its exact binary value:
// digits[0..18) with digits[0] != 0 unless the value is 0, and value = d.ddd... * 10^decade.
struct Rendering {
    char digits[kRenderedDigits];
    int decade;
};

Rendering Render(double magnitude) {
    char text[32];
    const char* end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, kRenderedDigits - 1)
            .ptr;
    // "d.ddddddddddddddddde±dd[d]"
    Rendering r{};
    r.digits[0] = text[0];
    for (int i = 1; i < kRenderedDigits; ++i) {
        r.digits[i] = text[i + 1];
    }
    const char* p = text + kRenderedDigits + 2;
    const bool negativeDecade = *p++ == '-';
    std::from_chars(p, end, r.decade);
    if (negativeDecade) {
        r.decade = -r.decade;
    }
    return r;
}

// Adds one to the decimal number in [begin, end); returns true when it carried out of the first digit.
bool Increment(char* begin, char* end) {
    for (char* p = end; p != begin;) {
        --p;
        if (*p != '9') {
            ++*p;
            return false;
        }
        *p = '0';
    }
    return true;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    return value < 0 ? "-INF" : "INF";
}

// The general form: 15 significant digits rounded half away from zero, trailing zeros dropped,
// then "E" and the decade (1E18, -2.5E18).
std::string FormatGeneral(bool negative, const Rendering& r, std::string_view separator) {
    char digits[kGeneralDigits + 1];
    digits[0] = '0';
    std::copy(r.digits, r.digits + kGeneralDigits, digits + 1);
    int decade = r.decade;
    if (r.digits[kGeneralDigits] >= '5' && Increment(digits + 1, digits + kGeneralDigits + 1)) {
        digits[1] = '1';
        ++decade;
    }
    int last = kGeneralDigits;
    while (last > 1 && digits[last] == '0') {
        --last;
    }
    char text[64];
    char* out = text;
    if (negative) {
        *out++ = '-';
    }
    *out++ = digits[1];
    if (last > 1) {
        out = std::copy(separator.begin(), separator.end(), out);
        out = std::copy(digits + 2, digits + last + 1, out);
    }
    *out++ = 'E';
    out = std::to_chars(out, text + sizeof text, decade).ptr;
    return std::string(text, out);
}

// The "0.00" form: the 18-digit rendering rounded half away from zero at the second decimal.
std::string FormatFixed(bool negative, const Rendering& r, std::string_view separator) {
    // Hundredths of |value| as a decimal integer, one spare leading digit for a carry.
    constexpr int kMaxHundredthsDigits = kRenderedDigits + kDecimals + 1;
    char hundredths[kMaxHundredthsDigits + 1];
    hundredths[0] = '0';
    char* const first = hundredths + 1;
    const int kept = r.decade + 1 + kDecimals; // digits of the rendering down to the hundredths
    int size = 0;
    if (kept > 0) {
        for (; size < kept; ++size) {
            first[size] = size < kRenderedDigits ? r.digits[size] : '0';
        }
    }
    const char next = kept >= 0 && kept < kRenderedDigits ? r.digits[kept] : '0';
    char* begin = first;
    if (next >= '5') {
        if (size == 0) {
            first[size++] = '1';
        } else if (Increment(first, first + size)) {
            begin = hundredths;
            *begin = '1';
        }
    }
    char* const end = first + size;
    while (begin != end && *begin == '0') {
        ++begin;
    }
    if (begin == end) {
        negative = false; // never "-0.00"
    }

    char text[64];
    char* out = text;
    if (negative) {
        *out++ = '-';
    }
    const int digits = static_cast<int>(end - begin);
    if (digits > kDecimals) {
        out = std::copy(begin, end - kDecimals, out);
    } else {
        *out++ = '0';
    }
    out = std::copy(separator.begin(), separator.end(), out);
    for (int i = kDecimals; i > 0; --i) {
        *out++ = i <= digits ? end[-i] : '0';
    }
    return std::string(text, out);
}

} // namespace

std::string FormatCorrection(double value) {
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    const SeparatorText separator = CurrentSeparatorText();
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const Rendering rendering = Render(magnitude);
    if (magnitude >= kGeneralFormFrom) {
        return FormatGeneral(negative, rendering, separator.View());
    }
    return FormatFixed(negative, rendering, separator.View());
}

} // namespace calc
