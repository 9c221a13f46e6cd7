// FormatCorrection on arbitrary doubles with an arbitrary separator: it must not crash, writes only the
// "0.00" form (or the general form from 10^18), never "-0.00", and its text reads back with
// ParseNumber to the value it was given.
#include "FuzzSeparator.h"

#include "calc/Alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const fuzz::SeparatorChoice& separator, double value,
                       const std::string& text) {
    std::fprintf(stderr,
                 "FormatCorrection: %s\n  separator U+%04X \"%s\"\n  value %a (%.17g)\n  text \"%s\"\n", what,
                 static_cast<unsigned>(separator.expected), fuzz::Printable(separator.utf8).c_str(), value,
                 value, fuzz::Printable(text).c_str());
    std::abort();
}

// After the separator: "b" and up to eight bytes of the double itself (missing bytes zero), or else a
// text for strtod, so that seeds can name values such as 1000.005 or 0x1p-1074 plainly.
double ValueFrom(std::string_view rest) {
    double value = 0;
    if (!rest.empty() && rest.front() == 'b') {
        rest.remove_prefix(1);
        std::memcpy(&value, rest.data(), std::min(rest.size(), sizeof value));
        return value;
    }
    const std::string text(rest);
    return std::strtod(text.c_str(), nullptr);
}

bool AllDigits(std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The text taken apart by its shape, from the end so that a separator that is itself a digit or a
// letter does not get in the way; nullopt when it has another shape.
struct Written {
    bool negative = false;
    std::string integer;  // fixed form: the integer digits; general form: the first digit
    std::string decimals; // fixed form: the two decimals; general form: the further digits
    std::string exponent; // general form only
};

std::optional<Written> TakeApart(std::string_view text, std::string_view separator, bool general) {
    Written w;
    if (!text.empty() && text.front() == '-') {
        w.negative = true;
        text.remove_prefix(1);
    }
    if (!general) {
        constexpr std::size_t kDecimals = 2;
        if (text.size() < kDecimals + separator.size() + 1) {
            return std::nullopt;
        }
        w.decimals = text.substr(text.size() - kDecimals);
        text.remove_suffix(kDecimals);
        if (text.substr(text.size() - separator.size()) != separator) {
            return std::nullopt;
        }
        text.remove_suffix(separator.size());
        w.integer = text;
        const bool leadingZero = w.integer.size() > 1 && w.integer.front() == '0';
        if (!AllDigits(w.integer) || !AllDigits(w.decimals) || leadingZero) {
            return std::nullopt;
        }
        return w;
    }
    const std::size_t e = text.rfind('E');
    if (e == std::string_view::npos) {
        return std::nullopt;
    }
    w.exponent = text.substr(e + 1);
    text = text.substr(0, e);
    if (w.exponent.empty() || w.exponent.front() == '0' || !AllDigits(w.exponent) || text.empty()) {
        return std::nullopt;
    }
    w.integer = text.substr(0, 1);
    text.remove_prefix(1);
    if (!text.empty()) {
        if (text.substr(0, separator.size()) != separator) {
            return std::nullopt;
        }
        w.decimals = text.substr(separator.size());
        if (w.decimals.empty() || w.decimals.back() == '0') {
            return std::nullopt;
        }
    }
    if (w.integer == "0" || !AllDigits(w.integer) || !AllDigits(w.decimals)) {
        return std::nullopt;
    }
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::SeparatorChoice separator = fuzz::ChooseSeparator(data, size);
    calc::SetDecimalSeparator(separator.requested);
    const double value =
        ValueFrom({reinterpret_cast<const char*>(data) + separator.consumed, size - separator.consumed});
    const std::string text = calc::FormatCorrection(value);

    if (!std::isfinite(value)) {
        const char* expected = std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
        if (text != expected) {
            Fail("wrote a value that is not finite in another way", separator, value, text);
        }
        return 0;
    }
    const double magnitude = std::fabs(value);
    const bool general = magnitude >= 1e18;
    const std::optional<Written> written = TakeApart(text, separator.utf8, general);
    if (!written) {
        Fail(general ? "the text is not of the general form" : "the text is not of the \"0.00\" form",
             separator, value, text);
    }

    const bool zero = (written->integer + written->decimals).find_first_not_of('0') == std::string::npos;
    if (written->negative != (std::signbit(value) && !zero)) {
        Fail(zero ? "zero was written with a minus sign" : "the sign of the text is not the value's",
             separator, value, text);
    }

    // Rendering to 18 digits may move the value by half a unit of its 18th digit before the rounding to
    // hundredths (or to 15 digits in the general form) adds its own half unit.
    const long double rendering =
        magnitude == 0
            ? 0.0L
            : 5.0L * std::pow(10.0L, std::floor(std::log10(static_cast<long double>(magnitude))) - 18);
    if (!general && magnitude < 1e15) {
        // Here the hundredths fit an integer exactly, and 100·|value| is exact in 64 bits.
        std::uint64_t hundredths = 0;
        for (const char c : written->integer + written->decimals) {
            hundredths = hundredths * 10 + static_cast<std::uint64_t>(c - '0');
        }
        const long double error = std::fabs(static_cast<long double>(hundredths) - 100.0L * magnitude);
        if (error > 0.5L + 100.0L * rendering) {
            Fail("the text is not the value rounded to hundredths", separator, value, text);
        }
    }

    // With a digit as the separator (or "E" in the general form) the text rightly reads as another
    // number: the reading takes digits before the separator, and the separator before the exponent.
    if ((separator.expected >= U'0' && separator.expected <= U'9') ||
        (general && separator.expected == U'E')) {
        return 0;
    }
    const std::optional<double> back = calc::ParseNumber(text);
    if (!back) {
        // Rounded to 15 digits, the largest doubles are written above the range and cannot be read.
        if (general && written->exponent == "308") {
            return 0;
        }
        Fail("the text does not read back", separator, value, text);
    }
    const long double rounding =
        general ? 0.5L * std::pow(10.0L, std::stold(written->exponent) - 14) : 0.005L;
    // Reading back may land one unit in the last place beside the nearest double.
    const double below = std::nextafter(magnitude, 0.0);
    const long double lastPlace =
        magnitude == below ? 0.0L : 2.0L * (static_cast<long double>(magnitude) - below);
    if (std::fabs(static_cast<long double>(*back) - value) > rounding + rendering + 1.5L * lastPlace) {
        Fail(general ? "the text reads back further away than its 15 digits allow"
                     : "the text reads back more than half a hundredth away",
             separator, value, text);
    }
    return 0;
}
