#pragma once

#include "calc/Alignment.h"

#include <array>

namespace support {

// The four corrections in the x87 unit's extended precision, each step rounded to 64 bits and nothing
// stored yet, in the order Z1, Z2, Y1, Y2: what the core computes on integers. x86 only, where long
// double has a 64-bit significand; no fault checks.
inline std::array<long double, 4> X87Corrections(const calc::AlignmentInput& in) {
    const long double s = in.variant == 1 ? 1.0L : -1.0L;
    const long double r = in.R;
    const long double kL1 = in.L1 / r;
    const long double kL2 = in.L2 / r;
    const long double rz = (static_cast<long double>(in.R1) - in.R3) * s;
    const long double az = static_cast<long double>(in.A1) - in.A3;
    const long double ry = (static_cast<long double>(in.R2) - in.R4) * s;
    const long double ay = static_cast<long double>(in.A2) - in.A4;
    return {(rz + az * kL1) / 2.0L, (rz + az * kL2) / 2.0L, (ry + ay * kL1) / 2.0L, (ry + ay * kL2) / 2.0L};
}

} // namespace support
