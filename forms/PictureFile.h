#pragma once

#include <QPixmap>
#include <QString>

namespace forms {

// Reads a picture file, resolved against the working directory. The kind of picture comes from the
// name's extension alone, never from the content. Throws std::runtime_error with the message the
// error box shows when the file cannot be opened or does not decode as that kind.
QPixmap LoadPictureFile(const QString& fileName);

} // namespace forms
