#pragma once

#include "calc/Alignment.h"

// Sets the decimal separator for one test and puts the point back afterwards, so that no test
// sees another test's setting.
class SeparatorScope {
public:
    explicit SeparatorScope(char32_t separator) { calc::SetDecimalSeparator(separator); }
    ~SeparatorScope() { calc::SetDecimalSeparator(U'.'); }

    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;
};
