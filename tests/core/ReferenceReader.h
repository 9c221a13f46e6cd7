#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reference {

// Reads a number text the slow, obvious way: the reference reading of the syntax (shared with the
// fuzzers) and exact rational arithmetic for the value, correctly rounded to double.
class ReferenceReader {
public:
    explicit ReferenceReader(std::string_view separatorUtf8);

    std::optional<double> Read(std::string_view text) const;

private:
    std::string separator_;
};

} // namespace reference
