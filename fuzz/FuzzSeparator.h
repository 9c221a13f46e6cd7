#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The decimal separator a fuzz input asks for, taken from its first bytes, and what the core must make
// of it. A leading ASCII byte is the separator itself; a leading well-formed UTF-8 sequence is its
// character; any other leading byte is followed by a raw 32-bit code (little-endian, missing bytes
// zero), which may be a surrogate or lie beyond Unicode.
struct SeparatorChoice {
    char32_t requested = U'.';
    char32_t expected = U'.'; // the point stands in for a code that is no character
    std::string utf8;         // `expected` as the core must read and write it
    std::size_t consumed = 0; // input bytes used for the choice
};

SeparatorChoice ChooseSeparator(const std::uint8_t* data, std::size_t size);

// A separator that the number syntax could also take for a blank, a sign, a digit or an exponent
// letter, so that one text may read in more than one way.
bool IsAmbiguousSeparator(char32_t separator);

// For messages: the bytes with everything outside printable ASCII escaped.
std::string Printable(const std::string& bytes);

} // namespace fuzz
