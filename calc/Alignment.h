#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc {

struct AlignmentInput {
    double L1, L2, R, R1, R2, R3, R4, A1, A2, A3, A4;
    int variant; // index of the selected item: 0 for "1", 1 for "2"
};

struct AlignmentResult {
    double Z1, Z2, Y1, Y2;
};

// Raised instead of a result; what() is the message the error box shows (without the final ".").
class FloatingPointFault : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every step in extended precision (a 64-bit significand, as on the x87), each result rounded once
// to double. R = 0 faults (division by zero, or invalid when L1 is ±0 as well), and so does a result
// beyond the double range (overflow). Computed on integers, so the caller's floating-point
// environment is never touched.
AlignmentResult ComputeAlignment(const AlignmentInput& input);

// Reads one field's text (UTF-8) with the current decimal separator; nullopt when it does not read.
std::optional<double> ParseNumber(std::string_view utf8Text);

// Writes one correction in the "0.00" format with the current decimal separator (UTF-8); from 10^18
// up in the general form ("1E18"). The computation never yields NaN or infinity, which would be
// written "NAN", "INF" and "-INF".
std::string FormatCorrection(double value);

// The one setting shared by reading and writing. A code that is not a Unicode character (a surrogate,
// or beyond U+10FFFF) sets the point instead.
void SetDecimalSeparator(char32_t separator);
char32_t DecimalSeparator();

} // namespace calc
