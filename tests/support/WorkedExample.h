#pragma once

#include "calc/Alignment.h"

namespace reference {

// The published worked example, mounting variant "2": Z1 0.14, Z2 0.22, Y1 0.00, Y2 0.00 (variant "1"
// gives -0.06, 0.02, 0.00, 0.00).
inline constexpr calc::AlignmentInput kWorkedExample{
    .L1 = 100,
    .L2 = 300,
    .R = 50,
    .R1 = 0.10,
    .R2 = 0,
    .R3 = -0.10,
    .R4 = 0,
    .A1 = 0.04,
    .A2 = 0,
    .A3 = 0,
    .A4 = 0,
    .variant = 1,
};

} // namespace reference
