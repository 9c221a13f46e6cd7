#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes a Windows bitmap with 32 bits per pixel and its rows top-down (a negative height): the pixels
// lie in the file exactly as a 32-bit QImage holds them on a little-endian machine, so the program can
// draw them straight from its resources without decoding or copying. Opaque pictures use
// BITMAPINFOHEADER and BI_RGB (Format_RGB32); pictures with transparency use BITMAPV4HEADER with an
// alpha mask (Format_ARGB32, not premultiplied, as every BMP reader expects).
class Bmp32Writer {
public:
    // Where the pixels start: past the file and info headers (14 + 40 or 14 + 108 bytes), padded so that
    // they lie at a multiple of 16 bytes from the file's start, as a QImage needs its rows aligned.
    static constexpr int kOpaqueHeaderSize = 64;
    static constexpr int kAlphaHeaderSize = 128;

    // Returns an empty array for a null image.
    static QByteArray Encode(const QImage& image);

    static bool Write(const QImage& image, const QString& path);
};
