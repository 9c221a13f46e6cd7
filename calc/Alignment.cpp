#include "calc/Alignment.h"

#include "calc/Extended.h"

namespace calc {

namespace {

enum class Fault { None, DivisionByZero, Invalid, Overflow };

struct Outcome {
    AlignmentResult result;
    Fault fault;
};

// One correction: the radial difference (already signed), plus the axial difference times the
// lever ratio, halved. Every step is rounded to 64 bits; the caller stores the double.
Extended Correction(const Extended& radial, const Extended& axial, const Extended& ratio) {
    return (radial + axial * ratio).Halved();
}

Outcome Compute(const AlignmentInput& in) {
    const Extended r(in.R);
    const Extended l1(in.L1);
    // Z1 divides L1 by R before anything else can fail, so L1 alone picks the message.
    if (r.IsZero()) {
        return {{}, l1.IsZero() ? Fault::Invalid : Fault::DivisionByZero};
    }
    const Extended kL1 = l1 / r;
    const Extended kL2 = Extended(in.L2) / r;
    const Extended radialZ = Extended(in.R1) - Extended(in.R3);
    const Extended radialY = Extended(in.R2) - Extended(in.R4);
    // The sign factor multiplies only the radial difference, and multiplying by -1 is exact.
    const Extended rz = in.variant == 1 ? radialZ : -radialZ;
    const Extended ry = in.variant == 1 ? radialY : -radialY;
    const Extended az = Extended(in.A1) - Extended(in.A3);
    const Extended ay = Extended(in.A2) - Extended(in.A4);

    const Extended exact[4] = {Correction(rz, az, kL1), Correction(rz, az, kL2), Correction(ry, ay, kL1),
                               Correction(ry, ay, kL2)};
    double stored[4];
    for (int i = 0; i < 4; ++i) {
        stored[i] = exact[i].ToDouble();
        // Only storing can leave the range: no intermediate of double inputs comes near the
        // extended limits. An infinite or NaN input is carried through without a fault.
        if (exact[i].IsFinite() && !Extended(stored[i]).IsFinite()) {
            return {{}, Fault::Overflow};
        }
    }
    return {{stored[0], stored[1], stored[2], stored[3]}, Fault::None};
}

} // namespace

AlignmentResult ComputeAlignment(const AlignmentInput& input) {
    const Outcome outcome = Compute(input);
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
