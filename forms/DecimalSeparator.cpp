#include "forms/DecimalSeparator.h"

#include "calc/Alignment.h"

#include <QLocale>

namespace forms {

char32_t SeparatorFromLocale(const QLocale& locale) {
    const QList<uint> symbol = locale.decimalPoint().toUcs4();
    return symbol.size() == 1 ? static_cast<char32_t>(symbol.front()) : U'.';
}

void UpdateDecimalSeparator() {
    calc::SetDecimalSeparator(SeparatorFromLocale(QLocale()));
}

} // namespace forms
