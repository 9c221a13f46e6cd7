#include "calc/Alignment.h"

#include "calc/FloatingPointScope.h"

#include <cmath>
#include <limits>

namespace calc {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the corrections are defined in x87 extended precision");

namespace {

enum class Fault { None, DivisionByZero, Invalid, Overflow };

struct Outcome {
    AlignmentResult result;
    Fault fault;
};

// One correction: the radial difference (already signed), plus the axial difference times the
// lever ratio, halved. Every step is rounded to 64 bits; the caller stores the double.
long double Correction(long double radial, long double axial, long double ratio) {
    return (radial + axial * ratio) / 2.0L;
}

// Storing a result rounds it to double; only that rounding can leave the range, since no
// intermediate of double inputs comes near the extended limits.
bool Overflows(long double exact, double stored) {
    return std::isinf(stored) && !std::isinf(exact);
}

Outcome Compute(const AlignmentInput& in) {
    // Z1 divides L1 by R before anything else can fail, so L1 alone picks the message.
    if (in.R == 0) {
        return {{}, in.L1 == 0 ? Fault::Invalid : Fault::DivisionByZero};
    }
    const long double s = in.variant == 1 ? 1.0L : -1.0L;
    const long double r = in.R;

    const long double kL1 = in.L1 / r;
    const long double kL2 = in.L2 / r;
    const long double rz = (static_cast<long double>(in.R1) - in.R3) * s;
    const long double az = static_cast<long double>(in.A1) - in.A3;
    const long double ry = (static_cast<long double>(in.R2) - in.R4) * s;
    const long double ay = static_cast<long double>(in.A2) - in.A4;

    const long double exact[4] = {Correction(rz, az, kL1), Correction(rz, az, kL2), Correction(ry, ay, kL1),
                                  Correction(ry, ay, kL2)};
    double stored[4];
    for (int i = 0; i < 4; ++i) {
        stored[i] = static_cast<double>(exact[i]);
        if (Overflows(exact[i], stored[i])) {
            return {{}, Fault::Overflow};
        }
    }
    return {{stored[0], stored[1], stored[2], stored[3]}, Fault::None};
}

} // namespace

AlignmentResult ComputeAlignment(const AlignmentInput& input) {
    Outcome outcome;
    {
        const FloatingPointScope scope;
        outcome = FloatingPointScope::Pin(Compute(FloatingPointScope::Pin(input)));
    }
    switch (outcome.fault) {
    case Fault::DivisionByZero:
        throw FloatingPointFault("Floating point division by zero");
    case Fault::Invalid:
        throw FloatingPointFault("Invalid floating point operation");
    case Fault::Overflow:
        throw FloatingPointFault("Floating point overflow");
    case Fault::None:
        break;
    }
    return outcome.result;
}

} // namespace calc
