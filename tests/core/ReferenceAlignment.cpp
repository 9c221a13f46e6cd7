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

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

private:
    mpfr_t value_;
};

// (radial + axial * ratio) / 2, each operation rounded to the extended significand.
double Correction(const Extended& radial, const Extended& axial, const Extended& ratio) {
    Extended product;
    Extended sum;
    Extended half;
    mpfr_mul(product.get(), axial.get(), ratio.get(), MPFR_RNDN);
    mpfr_add(sum.get(), radial.get(), product.get(), MPFR_RNDN);
    mpfr_div_ui(half.get(), sum.get(), 2, MPFR_RNDN);
    return mpfr_get_d(half.get(), MPFR_RNDN);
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
    mpfr_div(kL1.get(), l1.get(), r.get(), MPFR_RNDN);
    mpfr_div(kL2.get(), l2.get(), r.get(), MPFR_RNDN);
    mpfr_sub(rz.get(), r1.get(), r3.get(), MPFR_RNDN);
    mpfr_mul_si(rz.get(), rz.get(), sign, MPFR_RNDN);
    mpfr_sub(az.get(), a1.get(), a3.get(), MPFR_RNDN);
    mpfr_sub(ry.get(), r2.get(), r4.get(), MPFR_RNDN);
    mpfr_mul_si(ry.get(), ry.get(), sign, MPFR_RNDN);
    mpfr_sub(ay.get(), a2.get(), a4.get(), MPFR_RNDN);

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
