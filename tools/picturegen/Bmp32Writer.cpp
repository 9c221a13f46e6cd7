/*
 * Lays out a 32-bit BMP in memory, then saves it. Encode writes each header field and pixel at an
 * absolute offset into a zero-filled array, and Write passes the result to SaveBytes, treating an
 * empty array as failure.
 */
#include "Bmp32Writer.h"

#include "SavedBytes.h"

#include <QtEndian>

namespace {

void Put16(QByteArray& bytes, int offset, quint16 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

void Put32(QByteArray& bytes, int offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
}

} // namespace

QByteArray Bmp32Writer::Encode(const QImage& image) {
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    // Turns premultiplied pixels, as SvgRasterizer returns them, into plain ARGB.
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int header = alpha ? kAlphaHeaderSize : kOpaqueHeaderSize;
    // Four-byte pixels already meet BMP's 4-byte row alignment, so rows need no padding.
    const int rowBytes = pixels.width() * 4;
    // Fields not set below, and the gap up to the pixels, rely on this zero fill: 54 header bytes
    // are padded to 64, or 122 to 128.
    QByteArray bytes(header + rowBytes * pixels.height(), '\0');

    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, quint32(bytes.size()));
    Put32(bytes, 10, quint32(header));
    Put32(bytes, 14, alpha ? 108 : 40); // BITMAPV4HEADER : BITMAPINFOHEADER
    Put32(bytes, 18, quint32(pixels.width()));
    // Stored as two's complement: height 96 becomes 0xFFFFFFA0.
    Put32(bytes, 22, quint32(-pixels.height())); // top-down
    Put16(bytes, 26, 1);                         // planes
    Put16(bytes, 28, 32);                        // bits per pixel
    Put32(bytes, 30, alpha ? 3 : 0);             // BI_BITFIELDS : BI_RGB
    Put32(bytes, 34, quint32(rowBytes * pixels.height()));
    Put32(bytes, 38, 2835); // 72 dpi
    Put32(bytes, 42, 2835);
    if (alpha) {
        Put32(bytes, 54, 0x00ff0000); // red, green, blue and alpha masks
        Put32(bytes, 58, 0x0000ff00);
        Put32(bytes, 62, 0x000000ff);
        Put32(bytes, 66, 0xff000000);
        Put32(bytes, 70, 0x73524742); // LCS_sRGB
    }

    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            Put32(bytes, header + y * rowBytes + x * 4, row[x]);
    }
    return bytes;
}

bool Bmp32Writer::Write(const QImage& image, const QString& path) {
    const QByteArray bytes = Encode(image);
    return !bytes.isEmpty() && SaveBytes(bytes, path);
}
