#include "ReferenceAlignment.h"

#include <cmath>
#include <mpfr.h>

namespace reference {

namespace {

constexpr mpfr_prec_t kExtendedBits = 64;

class Extended {
public:
    Extended() { mpfr_init2(value_, kExtendedBits); }
    explicit Extended(double d)
        : Extended() {
        mpfr_set_d(value_, d, MPFR_RNDN);
    }
    ~Extended() { mpfr_clear(value_); }
    Extended(const Extended&) = delete;
    Extended& operator=(const Extended&) = delete;

    mpfr_ptr Get() { return value_; }
    mpfr_srcptr Get() const { return value_; }

private:
    mpfr_t value_;
};

// (radial + axial * ratio) / 2, each operation rounded to the extended significand.
double Correction(const Extended& radial, const Extended& axial, const Extended& ratio) {
    Extended product;
    Extended sum;
    Extended half;
    mpfr_mul(product.Get(), axial.Get(), ratio.Get(), MPFR_RNDN);
    mpfr_add(sum.Get(), radial.Get(), product.Get(), MPFR_RNDN);
    mpfr_div_ui(half.Get(), sum.Get(), 2, MPFR_RNDN);
    return mpfr_get_d(half.Get(), MPFR_RNDN);
}

} // namespace

AlignmentOutcome ComputeAlignment(const calc::AlignmentInput& in) {
    if (in.R == 0) {
        return {std::nullopt,
                in.L1 == 0 ? "Invalid floating point operation" : "Floating point division by zero"};
    }
    const long sign = in.variant == 1 ? 1 : -1;
    const Extended l1(in.L1), l2(in.L2), r(in.R);
    const Extended r1(in.R1), r2(in.R2), r3(in.R3), r4(in.R4);
    const Extended a1(in.A1), a2(in.A2), a3(in.A3), a4(in.A4);

    Extended kL1, kL2, rz, az, ry, ay;
    mpfr_div(kL1.Get(), l1.Get(), r.Get(), MPFR_RNDN);
    mpfr_div(kL2.Get(), l2.Get(), r.Get(), MPFR_RNDN);
    mpfr_sub(rz.Get(), r1.Get(), r3.Get(), MPFR_RNDN);
    mpfr_mul_si(rz.Get(), rz.Get(), sign, MPFR_RNDN);
    mpfr_sub(az.Get(), a1.Get(), a3.Get(), MPFR_RNDN);
    mpfr_sub(ry.Get(), r2.Get(), r4.Get(), MPFR_RNDN);
    mpfr_mul_si(ry.Get(), ry.Get(), sign, MPFR_RNDN);
    mpfr_sub(ay.Get(), a2.Get(), a4.Get(), MPFR_RNDN);

    const calc::AlignmentResult result{Correction(rz, az, kL1), Correction(rz, az, kL2),
                                       Correction(ry, ay, kL1), Correction(ry, ay, kL2)};
    for (const double v : {result.Z1, result.Z2, result.Y1, result.Y2}) {
        if (std::isinf(v)) {
            return {std::nullopt, "Floating point overflow"};
        }
    }
    return {result, {}};
}

} // namespace reference
