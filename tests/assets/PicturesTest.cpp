// Checks the pictures the build produces from assets/pictures and the 16-colour bitmap writer behind them.

#include "Bmp32Writer.h"
#include "Bmp4Writer.h"
#include "PaletteQuantizer.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QSet>
#include <QtEndian>
#include <QtTest>

#include <algorithm>

namespace {

// Unlike the ":/" paths further down, the hint pictures and icons are read from folders on disk,
// whose paths the build passes in as string macros.
const QString kHintDir = QStringLiteral(HINT_PICTURE_DIR);
const QString kIconDir = QStringLiteral(ICON_THEME_DIR);

// An empty result stands both for a file that cannot be opened and for one with nothing in it, so
// a caller that needs content has to check for that itself.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The offset is not checked against the length: callers first make sure that the header is there.
// BMP fields are little-endian and may lie at odd addresses, which qFromLittleEndian copes with on
// any host.
quint16 U16(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 U32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// Read as signed because a BMP height below zero is meaningful: it marks rows stored top-down.
qint32 I32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Decodes by content, not by file name: a JPEG saved under ".jpg" must really be a JPEG.
QImage DecodeByContent(const QString& path, QByteArray* format) {
    QImageReader reader(path);
    // Without this the reader goes by the file suffix first. The detected format goes back to the
    // caller through the pointer, and a failed decode comes back as a null image.
    reader.setDecideFormatFromContent(true);
    *format = reader.format();
    return reader.read();
}

// An indexed test image whose pixels walk through all 16 palette entries in a pattern that differs between
// neighbouring rows and columns, so a swapped nibble, a wrong row order or bad padding shows.
QImage PatternImage(int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    // The colour table has to be set before the pixels: for an indexed image setPixel takes an
    // index and refuses one beyond the table. Pixel (1,0) gets index 3, (0,1) gets 5 and (1,1)
    // gets 9.
    image.setColorTable(PaletteQuantizer::VgaPalette());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<uint>((3 * x + 5 * y + x * y) % 16));
    return image;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills a table, and the slot of
// the same name then runs once per row. Some tests examine pictures the build has made, the others
// feed small in-memory images to the writers and the quantizer. The class has no fields, so no
// test depends on another having run.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void generatedPicture_data();
    void generatedPicture();
    void scalableIconIsTheSource();
    void fourBitBitmap_data();
    void fourBitBitmap();
    void errorSignStaysInVisibleCorner();
    void emblemMiddleBarIsPlain_data();
    void emblemMiddleBarIsPlain();

    void trueColourBitmap_data();
    void trueColourBitmap();
    void trueColourWriterRoundTrip_data();
    void trueColourWriterRoundTrip();
    void writerRoundTrip_data();
    void writerRoundTrip();
    void writerRejectsWhatItCannotStore();
    void quantizerKeepsPaletteColoursExact();
    void quantizerDithersInBetweenColours();
};

// Column names and types must match the QFETCH lines of generatedPicture, which looks them up by
// name at run time.
void PicturesTest::generatedPicture_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");

    QTest::newRow("banner") << ":/pictures/banner.bmp" << QByteArray("bmp") << QSize(992, 280);
    QTest::newRow("emblem jpeg") << ":/pictures/emblem.jpg" << QByteArray("jpeg") << QSize(216, 217);
    QTest::newRow("emblem bitmap") << ":/pictures/emblem.bmp" << QByteArray("bmp") << QSize(216, 217);
    QTest::newRow("error sign") << ":/pictures/error.bmp" << QByteArray("bmp") << QSize(84, 66);
    QTest::newRow("icon") << ":/pictures/icon.bmp" << QByteArray("bmp") << QSize(256, 256);
    QTest::newRow("banner as shown") << ":/pictures/shown/banner.bmp" << QByteArray("bmp") << QSize(582, 96);
    QTest::newRow("emblem jpeg as shown")
        << ":/pictures/shown/emblem-jpeg.bmp" << QByteArray("bmp") << QSize(150, 150);
    QTest::newRow("emblem bitmap as shown")
        << ":/pictures/shown/emblem.bmp" << QByteArray("bmp") << QSize(150, 150);

    for (const char* name : {"ctnr-1.jpg", "ctnr-3.jpg"})
        QTest::newRow(name) << kHintDir + '/' + name << QByteArray("jpeg") << QSize(910, 601);
    for (const char* name : {"poz1.jpg", "poz2.jpg", "poz3.jpg", "poz4.jpg"})
        QTest::newRow(name) << kHintDir + '/' + name << QByteArray("jpeg") << QSize(678, 386);

    // The single size argument fills both places of %2, so 48 gives "48x48/apps/centrovka.png"
    // under the icon folder and a row named "hicolor 48".
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("hicolor %d", size)
            << QStringLiteral("%1/%2x%2/apps/centrovka.png").arg(kIconDir).arg(size) << QByteArray("png")
            << QSize(size, size);
}

void PicturesTest::generatedPicture() {
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    // Existence is checked apart from decoding so that a picture the build did not produce is
    // reported differently from a damaged one.
    QVERIFY2(QFile::exists(path), qPrintable(path + " is missing"));
    QByteArray detected;
    const QImage image = DecodeByContent(path, &detected);
    QVERIFY2(!image.isNull(), qPrintable(path + " does not decode"));
    QCOMPARE(detected, format);
    QCOMPARE(image.size(), size);
}

void PicturesTest::scalableIconIsTheSource() {
    const QByteArray installed = ReadAll(kIconDir + "/scalable/apps/centrovka.svg");
    // Two failed reads would compare equal as empty arrays; this check keeps the comparison below
    // from passing that way.
    QVERIFY(!installed.isEmpty());
    QCOMPARE(installed, ReadAll(QStringLiteral(ICON_SOURCE)));
}

void PicturesTest::fourBitBitmap_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("banner") << ":/pictures/banner.bmp" << QSize(992, 280);
    QTest::newRow("emblem") << ":/pictures/emblem.bmp" << QSize(216, 217);
    QTest::newRow("error sign") << ":/pictures/error.bmp" << QSize(84, 66);
}

void PicturesTest::fourBitBitmap() {
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QByteArray bytes = ReadAll(path);
    // File header, info header and a palette of 16 four-byte entries make 118 bytes. A failed
    // QVERIFY leaves the test, so the header reads below stay inside the array.
    QVERIFY(bytes.size() > 14 + 40 + 64);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(U32(bytes, 2), quint32(bytes.size()));
    QCOMPARE(U32(bytes, 10), quint32(14 + 40 + 16 * 4)); // pixels follow a 16-entry palette
    QCOMPARE(U32(bytes, 14), quint32(40));               // BITMAPINFOHEADER
    QCOMPARE(I32(bytes, 18), size.width());
    // The positive height also fixes the row order: the rows are stored bottom-up, unlike those in
    // trueColourBitmap.
    QCOMPARE(I32(bytes, 22), size.height());
    QCOMPARE(U16(bytes, 28), quint16(4)); // biBitCount
    QCOMPARE(U32(bytes, 30), quint32(0)); // BI_RGB, uncompressed
    // Zero is accepted too, since in a 4-bit bitmap it means the full 16 entries.
    QVERIFY(U32(bytes, 46) <= 16);        // biClrUsed
    // Two pixels share a byte, an odd last pixel takes one of its own, and the row is padded to a
    // multiple of four. The 84-pixel error sign needs 42 bytes and takes 44, so its 66 rows fill
    // 2904 bytes.
    const quint32 rowBytes = ((quint32(size.width()) + 1) / 2 + 3) / 4 * 4;
    QCOMPARE(quint32(bytes.size()), 14 + 40 + 64 + rowBytes * quint32(size.height()));

    const QImage image = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), size);
    const QList<QRgb> palette = PaletteQuantizer::VgaPalette();
    // The set holds the colours the pixels really use, which may be fewer than the palette has.
    // Alpha is forced to opaque so that only the colour itself counts.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) | 0xff000000u);
    QVERIFY(colours.size() <= 16);
    for (QRgb c : colours)
        QVERIFY2(palette.contains(c), qPrintable(QString::number(c, 16) + " is not a VGA colour"));
}

void PicturesTest::errorSignStaysInVisibleCorner() {
    // The message window shows the 84 x 66 sign unscaled in an 81 x 57 box: only silver may be cut off.
    const QImage image(QStringLiteral(":/pictures/error.bmp"));
    QCOMPARE(image.size(), QSize(84, 66));
    const QRgb silver = qRgb(192, 192, 192);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x >= 81 || y >= 57)
                QCOMPARE(image.pixel(x, y) | 0xff000000u, silver);
    // The strips checked above lie right and below; this corner pixel shows that the background
    // inside the visible box is silver as well.
    QCOMPARE(image.pixel(0, 0) | 0xff000000u, silver);

    int red = 0;
    int white = 0;
    for (int y = 0; y < 57; ++y)
        for (int x = 0; x < 81; ++x) {
            // Only exact red and white are counted, and only among the 81 x 57 = 4617 visible
            // pixels, so blended edge pixels add to neither count.
            const QRgb c = image.pixel(x, y) | 0xff000000u;
            red += c == qRgb(255, 0, 0);
            white += c == qRgb(255, 255, 255);
        }
    QVERIFY2(red > 900, "the red disc is missing or too small");
    QVERIFY2(white > 150, "the white cross is missing");
}

void PicturesTest::emblemMiddleBarIsPlain_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("minimumLightness");
    // The bitmap must be pure white here, while the JPEG is given 20 levels for the noise of lossy
    // compression.
    QTest::newRow("bitmap") << ":/pictures/emblem.bmp" << 255;
    QTest::newRow("jpeg") << ":/pictures/emblem.jpg" << 235;
}

void PicturesTest::emblemMiddleBarIsPlain() {
    // The web address and e-mail are drawn in maroon over rows 66..86 of the emblem shown at 150 x 150,
    // from about x 11 to 143; that band must stay plain white to keep them legible.
    QFETCH(QString, path);
    QFETCH(int, minimumLightness);
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(216, 217));
    // The band is given in shown coordinates and the picture is larger, so it is scaled up: rows
    // 66 to 86 become 95 to 124, and columns 11 to 143 become 15 to 205, both ends included.
    const double sx = 216.0 / 150.0;
    const double sy = 217.0 / 150.0;
    for (int y = int(66 * sy); y <= int(86 * sy); ++y)
        for (int x = int(11 * sx); x <= int(143 * sx); ++x) {
            const QRgb c = image.pixel(x, y);
            // The darkest channel decides, so a tint fails as well as a grey: (255, 255, 200)
            // counts as 200.
            const int darkest = std::min({qRed(c), qGreen(c), qBlue(c)});
            if (darkest < minimumLightness)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(c, 8, 16)));
        }
}

void PicturesTest::trueColourBitmap_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("icon") << ":/pictures/icon.bmp" << true;
    QTest::newRow("banner as shown") << ":/pictures/shown/banner.bmp" << false;
    QTest::newRow("emblem jpeg as shown") << ":/pictures/shown/emblem-jpeg.bmp" << false;
    QTest::newRow("emblem bitmap as shown") << ":/pictures/shown/emblem.bmp" << false;
}

// The program draws these from where they are stored: uncompressed, 32 bits, rows top-down.
void PicturesTest::trueColourBitmap() {
    QFETCH(QString, path);
    QFETCH(bool, alpha);
    const QResource stored(path);
    QVERIFY(stored.isValid());
    // For a compressed resource data() would point at the packed bytes, and the pixel address
    // worked out below would mean nothing.
    QCOMPARE(stored.compressionAlgorithm(), QResource::NoCompression);
    const QByteArray bytes = ReadAll(path);
    // Alignment depends on where the resource lies in memory plus the pixel offset from the
    // header, so the sum is tested and not the offset alone.
    const quintptr pixels = reinterpret_cast<quintptr>(stored.data()) + U32(bytes, 10);
    QCOMPARE(pixels % 4, quintptr(0)); // else the program decodes a copy instead
    QCOMPARE(U16(bytes, 28), quint16(32));
    QVERIFY(I32(bytes, 22) < 0);
    // 3 is BI_BITFIELDS, where the header carries channel masks; 0 is plain BI_RGB.
    QCOMPARE(U32(bytes, 30), quint32(alpha ? 3 : 0));
    QCOMPARE(U32(bytes, 10), quint32(alpha ? Bmp32Writer::kAlphaHeaderSize : Bmp32Writer::kOpaqueHeaderSize));
    // Rows of four-byte pixels need no padding, so the size is the header plus 4 x width x height,
    // with the negative height turned positive. The 256 x 256 icon has 262144 bytes of pixels.
    QCOMPARE(qsizetype(U32(bytes, 10)) + 4 * qsizetype(I32(bytes, 18)) * -I32(bytes, 22), bytes.size());
}

void PicturesTest::trueColourWriterRoundTrip_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("opaque") << QImage::Format_RGB32;
    QTest::newRow("with transparency") << QImage::Format_ARGB32;
}

void PicturesTest::trueColourWriterRoundTrip() {
    QFETCH(QImage::Format, format);
    QImage source(7, 3, format);
    // Each channel stays within 0 to 255 over the 7 x 3 pixels; alpha runs from 0 to 230. The
    // first pixel is blue with alpha 0, so a writer that drops the colour of fully transparent
    // pixels fails.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(
                x, y,
                qRgba(40 * x, 90 * y, 255 - 30 * x, format == QImage::Format_RGB32 ? 255 : 35 * x + 10 * y));
    const QByteArray bytes = Bmp32Writer::Encode(source);
    const int header = U32(bytes, 10);
    // Top-down: the first stored pixel is the top-left one, in the byte order of a QImage.
    QCOMPARE(U32(bytes, header), source.pixel(0, 0));
    // The second row starts straight after the seven pixels of the first, with no padding between
    // them.
    QCOMPARE(U32(bytes, header + 4 * 7), source.pixel(0, 1));

    const QImage decoded = QImage::fromData(bytes, "BMP");
    QCOMPARE(decoded.size(), source.size());
    QCOMPARE(decoded.hasAlphaChannel(), source.hasAlphaChannel());
    // Images of different formats never compare equal, so the decoded one is first brought to the
    // format of the source.
    QCOMPARE(decoded.convertToFormat(format), source);
}

void PicturesTest::writerRoundTrip_data() {
    QTest::addColumn<QSize>("size");
    // Widths 1..9 cover both nibbles ending a row and every amount of row padding.
    for (int width = 1; width <= 9; ++width)
        QTest::addRow("%dx3", width) << QSize(width, 3);
    // Seventeen pixels take 9 bytes padded to 12, and this single row passes through all 16
    // indices.
    QTest::newRow("one row") << QSize(17, 1);
    QTest::newRow("tall") << QSize(2, 40);
}

void PicturesTest::writerRoundTrip() {
    QFETCH(QSize, size);
    const QImage source = PatternImage(size.width(), size.height());
    const QByteArray bytes = Bmp4Writer::Encode(source);
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(U16(bytes, 28), quint16(4));

    // Qt's own BMP reader does the decoding, so an error in the writer cannot be cancelled out by
    // a matching one in a reader of ours.
    const QImage decoded = QImage::fromData(bytes, "BMP");
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded.size(), size);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(decoded.pixel(x, y) | 0xff000000u, source.pixel(x, y) | 0xff000000u);
}

// Encode reports a refusal by returning an empty array, and each case here breaks one condition.
void PicturesTest::writerRejectsWhatItCannotStore() {
    QImage trueColour(4, 4, QImage::Format_RGB32);
    trueColour.fill(Qt::red);
    QVERIFY(Bmp4Writer::Encode(trueColour).isEmpty());

    QImage tooManyColours(4, 4, QImage::Format_Indexed8);
    // The 17 entries are all black and the pixels use only the first: the length of the table
    // alone is reason to refuse.
    QList<QRgb> table(17, qRgb(0, 0, 0));
    tooManyColours.setColorTable(table);
    tooManyColours.fill(0);
    QVERIFY(Bmp4Writer::Encode(tooManyColours).isEmpty());

    QImage indexOutOfRange(4, 4, QImage::Format_Indexed8);
    indexOutOfRange.setColorTable(PaletteQuantizer::VgaPalette());
    indexOutOfRange.fill(0);
    // Written straight into the row because setPixel would refuse the index. It is the first one
    // past the 16-entry table and sits in a single pixel, so checking only the first pixel or row
    // would miss it.
    indexOutOfRange.scanLine(2)[3] = 16; // a colour table can be shorter than the indices in the pixels
    QVERIFY(Bmp4Writer::Encode(indexOutOfRange).isEmpty());

    QVERIFY(Bmp4Writer::Encode(QImage()).isEmpty());
}

void PicturesTest::quantizerKeepsPaletteColoursExact() {
    // Flat areas in palette colours must come through untouched, with and without diffusion.
    const QList<QRgb> palette = PaletteQuantizer::VgaPalette();
    QImage source(64, 24, QImage::Format_RGB32);
    // Stripes 4 pixels wide run through the 16 colours, and the lower 12 rows start 8 entries
    // later. At (20,15) the index is 5 + 8 = 13.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, palette[(x / 4 + y / 12 * 8) % 16]);

    for (auto dither : {PaletteQuantizer::Dither::None, PaletteQuantizer::Dither::Diffuse}) {
        const QImage result = PaletteQuantizer().Quantize(source, dither);
        QCOMPARE(result.format(), QImage::Format_Indexed8);
        QCOMPARE(result.colorTable(), palette);
        // A palette colour leaves no error to pass on to its neighbours, so diffusion has to give
        // the same pixels as plain mapping.
        QCOMPARE(result.convertToFormat(QImage::Format_RGB32), source);
    }
}

void PicturesTest::quantizerDithersInBetweenColours() {
    // A grey between silver and white: nearest-colour mapping gives one flat colour, diffusion mixes the
    // two so that the average stays close to the original.
    QImage source(40, 40, QImage::Format_RGB32);
    // 224 is 32 levels above silver and 31 below white, so neither colour alone comes near it.
    source.fill(qRgb(224, 224, 224));

    const QImage flat = PaletteQuantizer().Quantize(source, PaletteQuantizer::Dither::None);
    QSet<int> flatIndices;
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x)
            flatIndices.insert(flat.pixelIndex(x, y));
    QCOMPARE(flatIndices.size(), 1);

    const QImage dithered = PaletteQuantizer().Quantize(source, PaletteQuantizer::Dither::Diffuse);
    double sum = 0;
    QSet<QRgb> used;
    for (int y = 0; y < dithered.height(); ++y)
        for (int x = 0; x < dithered.width(); ++x) {
            const QRgb c = dithered.pixel(x, y) | 0xff000000u;
            used.insert(c);
            sum += qGreen(c);
        }
    QCOMPARE(used, (QSet<QRgb>{qRgb(192, 192, 192), qRgb(255, 255, 255)}));
    // Green can stand for the whole colour because the line above allows only two greys. An
    // average of 224 needs about 813 white pixels of 1600, and the margin of 2 levels lets that
    // count drift by about 50.
    QVERIFY(qAbs(sum / (40 * 40) - 224) < 2);
}

// The main function it makes starts no GUI application, so the tests need no display; QImage works
// without one.
QTEST_GUILESS_MAIN(PicturesTest)
#include "PicturesTest.moc"
