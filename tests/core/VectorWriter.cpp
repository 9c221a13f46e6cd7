#include "VectorWriter.h"

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdlib>
#include <memory>

VectorWriter* VectorWriter::Get() {
    static const std::unique_ptr<VectorWriter> writer = []() -> std::unique_ptr<VectorWriter> {
        const char* path = std::getenv("CENTROVKA_WRITE_VECTORS");
        if (path == nullptr || *path == '\0') {
            return nullptr;
        }
        std::FILE* file = std::fopen(path, "a");
        if (file == nullptr) {
            std::fprintf(stderr, "cannot write %s\n", path);
            std::abort();
        }
        return std::unique_ptr<VectorWriter>(new VectorWriter(file));
    }();
    return writer.get();
}

VectorWriter::~VectorWriter() {
    std::fclose(file_);
}

void VectorWriter::Double(double v) {
    std::fprintf(file_, " %" PRIx64, std::bit_cast<std::uint64_t>(v));
}

void VectorWriter::Bytes(std::string_view bytes) {
    std::fputc(' ', file_);
    if (bytes.empty()) {
        std::fputs("\"\"", file_);
    }
    for (const char c : bytes) {
        std::fprintf(file_, "%02x", static_cast<unsigned char>(c));
    }
}

void VectorWriter::Compute(const calc::AlignmentInput& in, const std::optional<calc::AlignmentResult>& result,
                           std::string_view fault) {
    std::fprintf(file_, "C %d", in.variant);
    for (const double v : {in.L1, in.L2, in.R, in.R1, in.R2, in.R3, in.R4, in.A1, in.A2, in.A3, in.A4}) {
        Double(v);
    }
    std::fputs(" =", file_);
    if (result) {
        for (const double v : {result->Z1, result->Z2, result->Y1, result->Y2}) {
            Double(v);
        }
    } else {
        std::fprintf(file_, " !%.*s", static_cast<int>(fault.size()), fault.data());
    }
    std::fputc('\n', file_);
}

void VectorWriter::Parse(char32_t separator, std::string_view text, std::optional<double> value) {
    std::fprintf(file_, "P %" PRIx32, static_cast<std::uint32_t>(separator));
    Bytes(text);
    std::fputs(" =", file_);
    if (value) {
        Double(*value);
    } else {
        std::fputs(" -", file_);
    }
    std::fputc('\n', file_);
}

void VectorWriter::Format(char32_t separator, double value, std::string_view text) {
    std::fprintf(file_, "W %" PRIx32, static_cast<std::uint32_t>(separator));
    Double(value);
    std::fputs(" =", file_);
    Bytes(text);
    std::fputc('\n', file_);
}
