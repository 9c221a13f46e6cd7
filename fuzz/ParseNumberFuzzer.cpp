// ParseNumber on arbitrary bytes with an arbitrary separator: it must not crash, must accept nothing
// outside the field syntax, and a value it accepts is finite and is the decimal number's double.
#include "FuzzSeparator.h"

#include "calc/Alignment.h"
#include "tests/support/NumberSyntax.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const fuzz::SeparatorChoice& separator, std::string_view text,
                       std::optional<double> read) {
    std::fprintf(stderr, "ParseNumber: %s\n  separator U+%04X \"%s\"\n  text \"%s\"\n", what,
                 static_cast<unsigned>(separator.expected), fuzz::Printable(separator.utf8).c_str(),
                 fuzz::Printable(std::string(text)).c_str());
    if (read) {
        std::fprintf(stderr, "  read %a (%.17g)\n", *read, *read);
    } else {
        std::fprintf(stderr, "  not read\n");
    }
    std::abort();
}

// ParseNumber rounds correctly, as glibc's strtod does: the same double, zero's sign included.
bool SameDouble(double read, double exact) {
    return read == exact && std::signbit(read) == std::signbit(exact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::SeparatorChoice separator = fuzz::ChooseSeparator(data, size);
    calc::SetDecimalSeparator(separator.requested);
    const std::string_view text(reinterpret_cast<const char*>(data) + separator.consumed,
                                size - separator.consumed);
    if (calc::DecimalSeparator() != separator.expected) {
        Fail("the separator was not taken as expected", separator, text, std::nullopt);
    }

    const std::optional<double> read = calc::ParseNumber(text);
    const std::optional<reference::NumberParts> parts = reference::MatchNumberSyntax(text, separator.utf8);

    if (read && !std::isfinite(*read)) {
        Fail("accepted a value that is not finite", separator, text, read);
    }
    if (read && !parts) {
        Fail("accepted a text outside the syntax", separator, text, read);
    }
    // A separator that doubles as a blank, sign, digit or exponent letter leaves more than one reading,
    // and the core takes the parts in order; only acceptance is checked then.
    if (fuzz::IsAmbiguousSeparator(separator.expected) || !parts) {
        return 0;
    }

    const std::string canonical = reference::CanonicalText(*parts);
    errno = 0;
    const double exact = std::strtod(canonical.c_str(), nullptr);
    const bool beyondRange = std::isinf(exact);
    // Right at the largest double the exact decimal decides, which strtod's rounding hides.
    const bool atTheLimit = std::fabs(exact) == DBL_MAX;
    if (beyondRange && read) {
        Fail("accepted a magnitude beyond the double range", separator, text, read);
    }
    if (!beyondRange && !atTheLimit && !read) {
        Fail("refused a text of the syntax", separator, text, read);
    }
    if (read && !SameDouble(*read, exact)) {
        Fail(("read a value other than the decimal number " + canonical).c_str(), separator, text, read);
    }
    return 0;
}
