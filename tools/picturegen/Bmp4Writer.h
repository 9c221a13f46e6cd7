#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes a Windows bitmap with 4 bits per pixel: BITMAPFILEHEADER, BITMAPINFOHEADER, a 16-entry palette
// and bottom-up rows of packed nibbles padded to 4 bytes. Qt's own BMP writer only produces 24/32-bit
// files, and the program's stored pictures are 16-colour bitmaps.
class Bmp4Writer {
public:
    // `indexed` must be Format_Indexed8 with at most 16 colours and every pixel index below 16;
    // returns an empty array otherwise.
    static QByteArray Encode(const QImage& indexed);

    static bool Write(const QImage& indexed, const QString& path);
};
