#pragma once

#include <cstddef>
#include <string_view>

namespace calc {

// The current decimal separator as UTF-8 bytes, for reading and writing numbers.
class SeparatorText {
public:
    explicit SeparatorText(char32_t character);

    std::string_view View() const { return {bytes_, size_}; }

private:
    char bytes_[4] = {};
    std::size_t size_ = 0;
};

SeparatorText CurrentSeparatorText();

} // namespace calc
