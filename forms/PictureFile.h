#pragma once

#include <QPixmap>
#include <QString>

namespace forms {

// Reads a picture file, resolved against the working directory. The kind of picture comes from the
// name's extension alone, never from the content. Throws std::runtime_error with the message the
// error box shows when the file cannot be opened or does not decode as that kind.
QPixmap LoadPictureFile(const QString& fileName);

// A picture compiled into the program, read in its known format: guessing the format would load every
// image plugin Qt has, and none of them is needed to start. A 32-bit top-down bitmap stored uncompressed
// is drawn from where it is stored, without being decoded or copied.
QPixmap StoredPicture(const QString& resource, const char* format);

} // namespace forms
