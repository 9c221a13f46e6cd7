#include "forms/DecimalSymbol.h"

#include <QList>
#include <QLocale>

namespace forms {

char32_t SeparatorOf(const QLocale& locale) {
    const QList<uint> symbol = locale.decimalPoint().toUcs4();
    return symbol.size() == 1 ? static_cast<char32_t>(symbol.front()) : U'.';
}

char32_t UserDecimalSymbol() {
    return SeparatorOf(QLocale());
}

} // namespace forms
