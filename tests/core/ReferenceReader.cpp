#include "ReferenceReader.h"

#include <cfloat>
#include <gmpxx.h>
#include <mpfr.h>

namespace reference {

namespace {

std::string Escaped(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        if (std::string_view("^$\\.*+?()[]{}|/").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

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
    : pattern_(" *([+-]?)([0-9]*)(?:" + Escaped(separatorUtf8) + "([0-9]*))?(?:[eE]([+-]?)([0-9]*))? *") {}

std::optional<double> ReferenceReader::Read(std::string_view text) const {
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(text.begin(), text.end(), m, pattern_)) {
        return std::nullopt;
    }
    const std::string integer = m[2].str();
    const std::string fraction = m[3].str();
    if (integer.empty() && !m[3].matched) {
        return std::nullopt;
    }
    // Exponent digits are read while the value so far is below 500: at most three significant
    // digits, or four whose first three are below 500.
    std::string exponentDigits = m[5].str();
    exponentDigits.erase(0, exponentDigits.find_first_not_of('0'));
    if (exponentDigits.size() > 4 ||
        (exponentDigits.size() == 4 && std::stoi(exponentDigits.substr(0, 3)) >= 500)) {
        return std::nullopt;
    }
    long exponent = exponentDigits.empty() ? 0 : std::stol(exponentDigits);
    if (m[4].str() == "-") {
        exponent = -exponent;
    }
    const bool negative = m[1].str() == "-";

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
