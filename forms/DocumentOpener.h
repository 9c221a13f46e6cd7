#pragma once

#include <QString>

#include <functional>

class QProcess;

namespace forms {

// Hands a document, named relative to the working directory, to the desktop's viewer for its type. It
// never waits for the viewer, which is started apart from the program and outlives it. `refused` runs
// when the document is missing or nothing takes it: at once, or later from the event loop whenever the
// desktop's opener ends with a failure, however long it took. Returns the helper that waits for that
// answer, if any, so a caller can tell when it has come.
QProcess* OpenDocument(const QString& fileName, const std::function<void()>& refused);

} // namespace forms
