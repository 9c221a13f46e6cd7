#pragma once

class QLocale;

namespace forms {

// The locale's decimal symbol when it is one character, otherwise ".".
char32_t SeparatorFromLocale(const QLocale& locale);

// Hands the separator of the current default locale (the user's, unless the program set another) to the
// number reading and writing.
void UpdateDecimalSeparator();

} // namespace forms
