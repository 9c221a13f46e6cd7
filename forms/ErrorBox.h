#pragma once

#include <QString>

namespace forms {

inline constexpr const char* kErrorBoxName = "ErrorBox";

// The message as the box shows it: a "." is added unless the text is empty or already ends in a
// character at or below "." (so "x." and "x!" stay as they are).
QString ErrorBoxText(const QString& message);

// The program's title from its executable's file name: cut before the first ".", every character
// after the first in lower case.
QString ApplicationTitle(const QString& executableFileName);

// Shows the critical box for a failure that escaped an event handler and waits until it is closed.
void ShowErrorBox(const QString& message);

} // namespace forms
