#include "FuzzSeparator.h"

#include <cstdio>

namespace fuzz {

namespace {

// Written here rather than borrowed from the core, so that a mistake there shows up as a mismatch.
std::string EncodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool IsCharacter(char32_t c) {
    return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// The length of a UTF-8 sequence from its lead byte, 0 for a byte that cannot lead one.
std::size_t SequenceLength(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

} // namespace

SeparatorChoice ChooseSeparator(const std::uint8_t* data, std::size_t size) {
    SeparatorChoice choice;
    if (size == 0) {
        choice.utf8 = ".";
        return choice;
    }
    const std::uint8_t lead = data[0];
    const std::size_t length = lead < 0x80 ? 1 : SequenceLength(lead);
    bool decoded = length != 0 && length <= size;
    if (decoded) {
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            decoded = decoded && (data[i] & 0xC0) == 0x80;
            code = (code << 6) | (data[i] & 0x3F);
        }
        choice.requested = code;
        choice.consumed = length;
    }
    if (!decoded) {
        char32_t code = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::uint8_t byte = 1 + i < size ? data[1 + i] : 0;
            code |= static_cast<char32_t>(byte) << (8 * i);
        }
        choice.requested = code;
        choice.consumed = size < 5 ? size : 5;
    }
    choice.expected = IsCharacter(choice.requested) ? choice.requested : U'.';
    choice.utf8 = EncodeUtf8(choice.expected);
    return choice;
}

bool IsAmbiguousSeparator(char32_t separator) {
    return separator == U' ' || separator == U'+' || separator == U'-' || separator == U'e' ||
           separator == U'E' || (separator >= U'0' && separator <= U'9');
}

std::string Printable(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    return out;
}

} // namespace fuzz
