#include "Bmp32Writer.h"

#include <QSaveFile>
#include <QtEndian>

namespace {

void put16(QByteArray& bytes, int offset, quint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

void put32(QByteArray& bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

} // namespace

QByteArray Bmp32Writer::encode(const QImage& image) {
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int header = alpha ? kAlphaHeaderSize : kOpaqueHeaderSize;
    const int rowBytes = pixels.width() * 4;
    QByteArray bytes(header + rowBytes * pixels.height(), '\0');

    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, quint32(bytes.size()));
    put32(bytes, 10, quint32(header));
    put32(bytes, 14, alpha ? 108 : 40); // BITMAPV4HEADER : BITMAPINFOHEADER
    put32(bytes, 18, quint32(pixels.width()));
    put32(bytes, 22, quint32(-pixels.height())); // top-down
    put16(bytes, 26, 1);                         // planes
    put16(bytes, 28, 32);                        // bits per pixel
    put32(bytes, 30, alpha ? 3 : 0);             // BI_BITFIELDS : BI_RGB
    put32(bytes, 34, quint32(rowBytes * pixels.height()));
    put32(bytes, 38, 2835); // 72 dpi
    put32(bytes, 42, 2835);
    if (alpha) {
        put32(bytes, 54, 0x00ff0000); // red, green, blue and alpha masks
        put32(bytes, 58, 0x0000ff00);
        put32(bytes, 62, 0x000000ff);
        put32(bytes, 66, 0xff000000);
        put32(bytes, 70, 0x73524742); // LCS_sRGB
    }

    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            put32(bytes, header + y * rowBytes + x * 4, row[x]);
    }
    return bytes;
}

bool Bmp32Writer::write(const QImage& image, const QString& path) {
    const QByteArray bytes = encode(image);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}
