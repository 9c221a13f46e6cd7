#pragma once

#include <QValidator>

namespace forms {

// Keeps a field's text to one line, as a single-line field does on other desktops: a pasted text ends
// at its first line break, so a spreadsheet cell copied with its trailing line break reads as the value
// the user sees. Every way of pasting passes here (keys, the context menu, the middle button).
class SingleLine : public QValidator {
    Q_OBJECT
public:
    explicit SingleLine(QObject* parent);

    State validate(QString& input, int& position) const override;
};

} // namespace forms
