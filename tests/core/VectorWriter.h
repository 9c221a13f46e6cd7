#pragma once

#include "calc/Alignment.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// Writes the reference's answers, with their inputs, to the file named by CENTROVKA_WRITE_VECTORS, so
// that a platform without the reference (MPFR, the x87) can check its core against them
// (VectorTest.cpp). Without the variable nothing is written. One line per case:
//   C variant L1 L2 R R1 R2 R3 R4 A1 A2 A3 A4 = Z1 Z2 Y1 Y2      or  ... = !message
//   P separator text = value                                    or  ... = -
//   W separator value = text
// with doubles as the hex digits of their bits, the separator as its code in hex and texts as the hex
// digits of their bytes ("" for the empty text).
class VectorWriter {
public:
    // The one writer of this process, or nullptr when no file was asked for.
    static VectorWriter* Get();

    void Compute(const calc::AlignmentInput& in, const std::optional<calc::AlignmentResult>& result,
                 std::string_view fault);
    void Parse(char32_t separator, std::string_view text, std::optional<double> value);
    void Format(char32_t separator, double value, std::string_view text);

    ~VectorWriter();
    VectorWriter(const VectorWriter&) = delete;
    VectorWriter& operator=(const VectorWriter&) = delete;

private:
    explicit VectorWriter(std::FILE* file)
        : file_(file) {}

    void Double(double v);
    void Bytes(std::string_view bytes);

    std::FILE* file_;
};
