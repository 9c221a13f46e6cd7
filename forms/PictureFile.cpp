#include "forms/PictureFile.h"

#include <QFile>
#include <QImageReader>

#include <stdexcept>

namespace forms {

namespace {

struct PictureKind {
    const char* extension;
    const char* format; // Qt's image format, or nullptr where Qt has no reader
    const char* name;
};

constexpr PictureKind kKinds[] = {
    {"bmp", "bmp", "Bitmap"}, {"ico", "ico", "Icon"},       {"jpg", "jpeg", "JPEG"},
    {"jpeg", "jpeg", "JPEG"}, {"wmf", nullptr, "Metafile"}, {"emf", nullptr, "Metafile"},
};

[[noreturn]] void Fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

} // namespace

QPixmap LoadPictureFile(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    const PictureKind* kind = nullptr;
    for (const PictureKind& candidate : kKinds)
        if (extension == QLatin1String(candidate.extension))
            kind = &candidate;
    if (!kind)
        Fail(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot open file %1").arg(fileName));
    if (!kind->format)
        Fail(QStringLiteral("%1 pictures cannot be shown (%2)").arg(QLatin1String(kind->name), fileName));

    QImageReader reader(&file, kind->format);
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        Fail(QStringLiteral("%1 error: %2 (%3)")
                 .arg(QLatin1String(kind->name), reader.errorString(), fileName));
    return QPixmap::fromImage(image);
}

QPixmap StoredPicture(const QString& resource, const char* format) {
    QImageReader reader(resource, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace forms
