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

AlignmentResult ComputeAlignment(const AlignmentInput& input);

// Reads one field's text (UTF-8) with the current decimal separator; nullopt when it does not read.
std::optional<double> ParseNumber(std::string_view utf8Text);

// Writes one correction in the "0.00" format with the current decimal separator (UTF-8).
std::string FormatCorrection(double value);

void SetDecimalSeparator(char32_t separator);
char32_t DecimalSeparator();

} // namespace calc
