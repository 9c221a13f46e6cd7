#pragma once

#include <string>
#include <string_view>

namespace reference {

// Writes a correction from the exact binary value with integer arithmetic: 18 significant digits
// to nearest even, then half away from zero at the hundredths, or at 15 digits from 10^18 up.
std::string WriteCorrection(double value, std::string_view separatorUtf8);

} // namespace reference
