#pragma once

#include "calc/Alignment.h"

#include <optional>
#include <string>

namespace reference {

// The corrections recomputed with MPFR: every step rounded to a 64-bit significand, to nearest
// even, then each result rounded to double. Either a result or the fault's message.
struct AlignmentOutcome {
    std::optional<calc::AlignmentResult> result;
    std::string fault;
};

AlignmentOutcome ComputeAlignment(const calc::AlignmentInput& input);

} // namespace reference
