/*
 * Packs an indexed image into a 16-colour BMP. Encode streams the headers, the palette and then
 * the rows from last to first, building each row in one reused buffer. Input it cannot represent
 * yields an empty array, which Write reports as failure without calling SaveBytes.
 */
#include "Bmp4Writer.h"

#include "SavedBytes.h"

#include <QBuffer>
#include <QDataStream>

namespace {
constexpr quint32 kFileHeaderSize = 14;
constexpr quint32 kInfoHeaderSize = 40;
constexpr int kPaletteEntries = 16;
constexpr qint32 kPixelsPerMetreAt96Dpi = 3780;
} // namespace

QByteArray Bmp4Writer::Encode(const QImage& indexed) {
    if (indexed.isNull() || indexed.format() != QImage::Format_Indexed8 ||
        indexed.colorCount() > kPaletteEntries)
        return {};

    const int width = indexed.width();
    const int height = indexed.height();
    // Two pixels share a byte, an odd last one takes a byte of its own, and rows are padded to 4:
    // width 9 needs 5 bytes and gets 8.
    const quint32 rowBytes = ((static_cast<quint32>(width) + 1) / 2 + 3) & ~3u;
    // Comes to 14 + 40 + 64 = 118 even for a shorter colour table, because all 16 entries are
    // written.
    const quint32 pixelOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteEntries * 4;
    const quint32 imageSize = rowBytes * static_cast<quint32>(height);

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);

    // BITMAPFILEHEADER
    out.writeRawData("BM", 2);
    out << quint32(pixelOffset + imageSize) << quint16(0) << quint16(0) << pixelOffset;
    // BITMAPINFOHEADER: uncompressed (BI_RGB), positive height = bottom-up rows
    out << kInfoHeaderSize << qint32(width) << qint32(height) << quint16(1) << quint16(4) << quint32(0)
        << imageSize << kPixelsPerMetreAt96Dpi << kPixelsPerMetreAt96Dpi << quint32(kPaletteEntries)
        << quint32(0);
    // Palette as RGBQUAD (blue, green, red, reserved); unused entries stay black.
    for (int i = 0; i < kPaletteEntries; ++i) {
        const QRgb c = i < indexed.colorCount() ? indexed.color(i) : qRgb(0, 0, 0);
        out << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(0);
    }

    QByteArray row(static_cast<qsizetype>(rowBytes), '\0');
    for (int y = height - 1; y >= 0; --y) {
        // Nibbles are ORed in below, so bits left from the previous row would corrupt this one.
        row.fill('\0');
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // A larger index would spill out of its nibble, so the whole encoding is dropped.
            if (line[x] >= kPaletteEntries)
                return {};
            const int shift = (x % 2 == 0) ? 4 : 0; // the left pixel of a pair takes the high nibble
            // Indices 10 and 3 become 0xA3.
            row[x / 2] = static_cast<char>(static_cast<uchar>(row[x / 2]) | (line[x] << shift));
        }
        out.writeRawData(row.constData(), static_cast<int>(row.size()));
    }
    return bytes;
}

bool Bmp4Writer::Write(const QImage& indexed, const QString& path) {
    const QByteArray bytes = Encode(indexed);
    return !bytes.isEmpty() && SaveBytes(bytes, path);
}
