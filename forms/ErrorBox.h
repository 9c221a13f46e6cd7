#pragma once

#include <QString>

#include <exception>
#include <functional>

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

// The error box for a caught failure: its message, or an empty box for something that is no exception.
void ReportFailure(std::exception_ptr failure);

// Runs a handler that Qt calls (a click) so that a failure it raises ends in the error box right here:
// Qt's widget code is built without exception support, and unwinding through it would skip its
// clean-up, leaking the event and leaving its state half-updated.
void RunGuarded(const std::function<void()>& handler);

} // namespace forms
