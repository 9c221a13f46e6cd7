#include "forms/SingleLine.h"

#include <algorithm>

namespace forms {

SingleLine::SingleLine(QObject* parent)
    : QValidator(parent) {}

QValidator::State SingleLine::validate(QString& input, int& position) const {
    const auto end = std::find_if(input.cbegin(), input.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (end != input.cend()) {
        input.truncate(static_cast<int>(end - input.cbegin()));
        position = std::min(position, static_cast<int>(input.size()));
    }
    return Acceptable;
}

} // namespace forms
