#pragma once

#include "calc/Alignment.h"

#include <random>

// Inputs of the computation that reach its hard cases, from a seeded generator: shared by the
// oracle test and the vectors carried to other platforms.
namespace adversarial {

using Random = std::mt19937_64;
using Generator = calc::AlignmentInput (*)(Random&);

// Readings as typed: a few integer digits and up to three decimals.
calc::AlignmentInput FieldValues(Random& rng);
// Any finite bit pattern in every field.
calc::AlignmentInput AnyBitPatterns(Random& rng);
// Sums, differences and products exactly halfway at the 64th bit, and carries through it.
calc::AlignmentInput TiesAt64(Random& rng);
// Results whose 64-bit value is a midpoint between doubles, or just off one.
calc::AlignmentInput DoubleRounding(Random& rng);
// Results among the denormals and at their midpoints.
calc::AlignmentInput NearDenormals(Random& rng);
// Results around the largest double and half a unit beyond it.
calc::AlignmentInput NearOverflow(Random& rng);
// Zeros of both signs and exact cancellations in every place.
calc::AlignmentInput SignedZeros(Random& rng);
// Lever ratios from 2^-2100 to 2^2100.
calc::AlignmentInput HugeAndTinyRatios(Random& rng);
// Readings a few units apart.
calc::AlignmentInput Cancellation(Random& rng);
// Infinities and NaN among the values.
calc::AlignmentInput NonFinite(Random& rng);

} // namespace adversarial
