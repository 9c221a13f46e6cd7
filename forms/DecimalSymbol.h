#pragma once

class QLocale;

namespace forms {

// The decimal symbol of `locale` when it is one character, otherwise ".".
char32_t SeparatorOf(const QLocale& locale);
// The user's decimal symbol: that of the default locale (the user's, unless the program set another).
char32_t UserDecimalSymbol();

} // namespace forms
