// The core against answers carried from a platform that has the references (MPFR and GMP, the x87):
// the file that VectorWriter wrote there, named by CENTROVKA_VECTORS. This is how ARM64 and Windows
// builds show the same digits as x86-64.
#include "calc/Alignment.h"

#include "SeparatorScope.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr int kReportedMismatches = 5;

std::uint64_t HexNumber(const std::string& digits) {
    std::uint64_t v = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        throw std::runtime_error("not a hex number: " + digits);
    }
    return v;
}

double HexDouble(std::istream& in) {
    std::string digits;
    in >> digits;
    return std::bit_cast<double>(HexNumber(digits));
}

std::string HexBytes(std::istream& in) {
    std::string digits;
    in >> digits;
    if (digits == "\"\"") {
        return {};
    }
    std::string bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes += static_cast<char>(HexNumber(digits.substr(i, 2)));
    }
    return bytes;
}

void Expect(std::istream& in, const char* token) {
    std::string word;
    in >> word;
    if (word != token) {
        throw std::runtime_error(std::string("expected ") + token + ", read " + word);
    }
}

// Equal bits; any NaN matches any NaN, whose payload is not part of the answer.
bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

struct Tally {
    int cases = 0;
    int mismatches = 0;

    void Add(bool same, const std::string& line) {
        ++cases;
        if (!same && ++mismatches <= kReportedMismatches) {
            ADD_FAILURE() << "differs from the reference: " << line.substr(0, 300);
        }
    }
};

bool CheckCompute(std::istringstream& in) {
    calc::AlignmentInput input{};
    in >> input.variant;
    for (double* field : {&input.L1, &input.L2, &input.R, &input.R1, &input.R2, &input.R3, &input.R4,
                          &input.A1, &input.A2, &input.A3, &input.A4}) {
        *field = HexDouble(in);
    }
    Expect(in, "=");
    std::string fault;
    std::optional<calc::AlignmentResult> result;
    try {
        result = calc::ComputeAlignment(input);
    } catch (const calc::FloatingPointFault& f) {
        fault = f.what();
    }
    in >> std::ws;
    if (in.peek() == '!') {
        std::string expected;
        std::getline(in, expected);
        return !result && fault == expected.substr(1);
    }
    const double z1 = HexDouble(in), z2 = HexDouble(in), y1 = HexDouble(in), y2 = HexDouble(in);
    return result && Same(result->Z1, z1) && Same(result->Z2, z2) && Same(result->Y1, y1) &&
           Same(result->Y2, y2);
}

bool CheckParse(std::istringstream& in, char32_t separator) {
    const std::string text = HexBytes(in);
    Expect(in, "=");
    std::string value;
    in >> value;
    const SeparatorScope scope(separator);
    const std::optional<double> actual = calc::ParseNumber(text);
    if (value == "-") {
        return !actual;
    }
    return actual && Same(*actual, std::bit_cast<double>(HexNumber(value)));
}

bool CheckFormat(std::istringstream& in, char32_t separator) {
    const double value = HexDouble(in);
    Expect(in, "=");
    const std::string expected = HexBytes(in);
    const SeparatorScope scope(separator);
    return calc::FormatCorrection(value) == expected;
}

TEST(VectorTest, AgreesWithTheCarriedReference) {
    const char* path = std::getenv("CENTROVKA_VECTORS");
    if (path == nullptr) {
        GTEST_SKIP() << "CENTROVKA_VECTORS names no file of carried answers";
    }
    std::ifstream file(path);
    ASSERT_TRUE(file) << "cannot read " << path;
    Tally compute, parse, format;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "C") {
            compute.Add(CheckCompute(in), line);
            continue;
        }
        std::string separator;
        in >> separator;
        const auto code = static_cast<char32_t>(HexNumber(separator));
        if (kind == "P") {
            parse.Add(CheckParse(in, code), line);
        } else if (kind == "W") {
            format.Add(CheckFormat(in, code), line);
        } else {
            FAIL() << "unknown line: " << line;
        }
    }
    // A file cut short or from an older writer shows here rather than as a pass on a few cases.
    EXPECT_GE(compute.cases, 300000);
    EXPECT_GE(parse.cases, 300000);
    EXPECT_GE(format.cases, 300000);
    EXPECT_EQ(compute.mismatches + parse.mismatches + format.mismatches, 0);
    std::printf("computations %d, readings %d, writings %d; %d mismatches\n", compute.cases, parse.cases,
                format.cases, compute.mismatches + parse.mismatches + format.mismatches);
}

} // namespace
