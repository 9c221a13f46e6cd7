#include "forms/PictureFile.h"

#include <QFile>
#include <QImageReader>
#include <QResource>
#include <QtEndian>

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

// A 32-bit top-down bitmap stored uncompressed lies in the program's memory exactly as a QImage holds it on
// a little-endian machine: it is drawn from there, neither decoded nor copied. Null for anything else.
QImage MappedBitmap(const QString& resource) {
    const QResource stored(resource);
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN || !stored.isValid() ||
        stored.compressionAlgorithm() != QResource::NoCompression || stored.size() < 14 + 40)
        return {};
    const uchar* bytes = stored.data();
    const auto u16 = [bytes](int at) {
        return qFromLittleEndian<quint16>(bytes + at);
    };
    const auto u32 = [bytes](int at) {
        return qFromLittleEndian<quint32>(bytes + at);
    };
    const auto i32 = [bytes](int at) {
        return qFromLittleEndian<qint32>(bytes + at);
    };
    const quint32 offset = u32(10), header = u32(14), compression = u32(30);
    const qint64 width = i32(18), height = -qint64(i32(22));
    const bool alpha = compression == 3 && header >= 56 && stored.size() >= 14 + qint64(header) &&
                       u32(54) == 0x00ff0000 && u32(58) == 0x0000ff00 && u32(62) == 0x000000ff &&
                       u32(66) == 0xff000000;
    if (bytes[0] != 'B' || bytes[1] != 'M' || u16(28) != 32 || (compression != 0 && !alpha) || width <= 0 ||
        height <= 0 || offset + width * height * 4 > stored.size() ||
        reinterpret_cast<quintptr>(bytes + offset) % 4 != 0)
        return {};
    return QImage(bytes + offset, int(width), int(height), int(width * 4),
                  alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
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
    // Kept in its format: converted, a picture with transparency (the icon) would be copied to the heap,
    // and the window system converts it back to this format anyway.
    if (const QImage mapped = MappedBitmap(resource); !mapped.isNull())
        return QPixmap::fromImage(mapped, Qt::NoFormatConversion);
    QImageReader reader(resource, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace forms
