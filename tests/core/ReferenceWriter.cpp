#include "ReferenceWriter.h"

#include <cmath>
#include <gmpxx.h>

namespace reference {

namespace {

mpq_class PowerOfTen(long exponent) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(exponent < 0 ? -exponent : exponent));
    return exponent < 0 ? mpq_class(mpz_class(1), p) : mpq_class(p);
}

mpz_class HalfToEven(const mpq_class& q) {
    const mpz_class floor = q.get_num() / q.get_den();
    const mpz_class twiceRest = 2 * (q.get_num() - floor * q.get_den());
    if (twiceRest > q.get_den() || (twiceRest == q.get_den() && mpz_odd_p(floor.get_mpz_t()))) {
        return floor + 1;
    }
    return floor;
}

mpz_class HalfAwayFromZero(const mpz_class& n, const mpz_class& divisor) {
    const mpz_class quotient = n / divisor;
    return 2 * (n - quotient * divisor) >= divisor ? quotient + 1 : quotient;
}

} // namespace

std::string WriteCorrection(double value, std::string_view separatorUtf8) {
    const std::string separator(separatorUtf8);
    const std::string zero = "0" + separator + "00";
    if (value == 0) {
        return zero;
    }
    const mpq_class magnitude(std::fabs(value));
    long decade = static_cast<long>(std::floor(std::log10(std::fabs(value))));
    while (magnitude < PowerOfTen(decade)) {
        --decade;
    }
    while (magnitude >= PowerOfTen(decade + 1)) {
        ++decade;
    }
    mpz_class digits18 = HalfToEven(magnitude * PowerOfTen(17 - decade));
    if (digits18 == PowerOfTen(18).get_num()) {
        digits18 /= 10;
        ++decade;
    }
    const std::string sign = value < 0 ? "-" : "";

    if (std::fabs(value) >= 1e18) {
        mpz_class digits15 = HalfAwayFromZero(digits18, 1000);
        if (digits15 == PowerOfTen(15).get_num()) {
            digits15 /= 10;
            ++decade;
        }
        std::string text = digits15.get_str();
        text.erase(text.find_last_not_of('0') + 1);
        std::string out = sign + text.substr(0, 1);
        if (text.size() > 1) {
            out += separator + text.substr(1);
        }
        return out + "E" + std::to_string(decade);
    }

    const long shift = decade - 15;
    const mpz_class hundredths = shift >= 0 ? mpz_class(digits18 * PowerOfTen(shift).get_num())
                                            : HalfAwayFromZero(digits18, PowerOfTen(-shift).get_num());
    if (hundredths == 0) {
        return zero;
    }
    std::string text = hundredths.get_str();
    if (text.size() < 3) {
        text.insert(0, 3 - text.size(), '0');
    }
    return sign + text.substr(0, text.size() - 2) + separator + text.substr(text.size() - 2);
}

} // namespace reference
