#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reference {

// One way a text reads as a number: where its parts lie in the text.
struct NumberParts {
    bool negative = false;
    std::string_view integer;
    bool hasSeparator = false;
    std::string_view fraction;
    bool exponentNegative = false;
    std::string_view exponent; // its digits, leading zeros kept
};

// The reference reading of the field syntax, written from the rules rather than from the core, and
// shared by the core's tests (ReferenceReader) and the fuzzers: blanks, an
// optional sign, integer digits, optionally the separator and fraction digits, optionally an exponent
// letter with an optional sign and digits, blanks, the end; a digit or the separator in the mantissa;
// exponent digits read only while the exponent so far is below 500. It tries every way of splitting
// the text, so a separator that is also a blank, a sign, a digit or an exponent letter is allowed for;
// it returns one of the readings when there is any.
std::optional<NumberParts> MatchNumberSyntax(std::string_view text, std::string_view separator);

// The reading as a text that strtod takes in the C locale: "-ddd.ddde-dd".
std::string CanonicalText(const NumberParts& parts);

} // namespace reference
