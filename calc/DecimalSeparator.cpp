#include "calc/DecimalSeparator.h"

#include "calc/Alignment.h"

#include <atomic>

namespace calc {

namespace {

bool IsScalarValue(char32_t character) {
    return character <= 0x10FFFF && (character < 0xD800 || character > 0xDFFF);
}

// The one setting of the core: the user's decimal symbol, shared by reading and writing.
std::atomic<char32_t> separator{U'.'};

} // namespace

SeparatorText::SeparatorText(char32_t c) {
    if (c < 0x80) {
        bytes_[0] = static_cast<char>(c);
        size_ = 1;
    } else if (c < 0x800) {
        bytes_[0] = static_cast<char>(0xC0 | (c >> 6));
        bytes_[1] = static_cast<char>(0x80 | (c & 0x3F));
        size_ = 2;
    } else if (c < 0x10000) {
        bytes_[0] = static_cast<char>(0xE0 | (c >> 12));
        bytes_[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes_[2] = static_cast<char>(0x80 | (c & 0x3F));
        size_ = 3;
    } else {
        bytes_[0] = static_cast<char>(0xF0 | (c >> 18));
        bytes_[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes_[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes_[3] = static_cast<char>(0x80 | (c & 0x3F));
        size_ = 4;
    }
}

SeparatorText CurrentSeparatorText() {
    return SeparatorText(separator.load(std::memory_order_relaxed));
}

void SetDecimalSeparator(char32_t character) {
    // A surrogate or a code beyond Unicode cannot be written as text; such a setting falls back
    // to the point, like a regional setting that cannot be read.
    separator.store(IsScalarValue(character) ? character : U'.', std::memory_order_relaxed);
}

char32_t DecimalSeparator() {
    return separator.load(std::memory_order_relaxed);
}

} // namespace calc
