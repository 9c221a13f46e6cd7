#include "ReferenceReader.h"

#include "tests/support/NumberSyntax.h"

#include <cfloat>
#include <gmpxx.h>
#include <mpfr.h>

namespace reference {

namespace {

mpz_class PowerOfTen(unsigned long exponent) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, exponent);
    return p;
}

// Rounds to double as IEEE hardware does, subnormals included.
double RoundToDouble(const mpq_class& exact) {
    const mpfr_exp_t savedMin = mpfr_get_emin();
    const mpfr_exp_t savedMax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t x;
    mpfr_init2(x, DBL_MANT_DIG);
    int inexact = mpfr_set_q(x, exact.get_mpq_t(), MPFR_RNDN);
    inexact = mpfr_check_range(x, inexact, MPFR_RNDN);
    mpfr_subnormalize(x, inexact, MPFR_RNDN);
    const double d = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    mpfr_set_emin(savedMin);
    mpfr_set_emax(savedMax);
    return d;
}

} // namespace

ReferenceReader::ReferenceReader(std::string_view separatorUtf8)
    : separator_(separatorUtf8) {}

std::optional<double> ReferenceReader::Read(std::string_view text) const {
    const std::optional<NumberParts> parts = MatchNumberSyntax(text, separator_);
    if (!parts) {
        return std::nullopt;
    }
    const std::string integer(parts->integer);
    const std::string fraction(parts->fraction);
    // The syntax has taken the exponent's digits only while it stood below 500: after its leading
    // zeros there are at most four.
    std::string exponentDigits(parts->exponent);
    exponentDigits.erase(0, exponentDigits.find_first_not_of('0'));
    long exponent = exponentDigits.empty() ? 0 : std::stol(exponentDigits);
    if (parts->exponentNegative) {
        exponent = -exponent;
    }
    const bool negative = parts->negative;

    const std::string digits = integer + fraction;
    const mpz_class mantissa(digits.empty() ? std::string("0") : digits, 10);
    if (mantissa == 0) {
        return negative ? -0.0 : 0.0;
    }
    const long scale = exponent - static_cast<long>(fraction.size());
    mpq_class exact(mantissa);
    if (scale >= 0) {
        exact *= PowerOfTen(static_cast<unsigned long>(scale));
    } else {
        exact /= PowerOfTen(static_cast<unsigned long>(-scale));
    }
    exact.canonicalize();
    if (exact > mpq_class(DBL_MAX)) {
        return std::nullopt;
    }
    const double magnitude = RoundToDouble(exact);
    return negative ? -magnitude : magnitude;
}

} // namespace reference
