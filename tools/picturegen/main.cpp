// picturegen: renders one SVG to one raster file at an exact pixel size.
//
//   picturegen [--quality N] [--dither none|diffuse] [--background COLOR] [--true-colour]
//              <input.svg|input picture> <WxH> <output>
//
// The output's extension picks the format: ".bmp" is a 16-colour (4-bit) bitmap in the VGA palette, or
// with --true-colour a 32-bit one the program draws without decoding; ".jpg"/".jpeg" a JPEG with the
// given quality, anything else whatever Qt's image writers know (png, ico). An input that is not an SVG
// is a picture the program draws stretched: it is drawn at WxH exactly as the program's picture boxes
// draw it, so that the output, shown 1:1, looks the same as the picture stretched on screen.

#include "Bmp32Writer.h"
#include "Bmp4Writer.h"
#include "PaletteQuantizer.h"
#include "SvgRasterizer.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "picturegen: %s\n", qPrintable(message));
    return 1;
}

QSize ParseSize(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

bool WriteWithQt(const QImage& image, const QString& path, const QByteArray& format, int quality,
                 QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        error = writer.errorString();
        return false;
    }
    return file.commit();
}

// As forms::TImage draws a stretched picture on an opaque window: the picture as an opaque pixmap holds
// it, drawn into the box with smooth scaling.
QImage DrawStretched(const QString& path, QSize size, QString& error) {
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        error = QStringLiteral("cannot read %1: %2").arg(path, reader.errorString());
        return {};
    }
    QImage box(size, QImage::Format_RGB32);
    box.fill(Qt::black);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), picture.convertToFormat(QImage::Format_RGB32));
    return box;
}

} // namespace

int main(int argc, char* argv[]) {
    // Text in the drawings needs the font database, hence a GUI application; a build tool never needs a
    // display, so it runs on the offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a runtime directory Qt warns on every run, which would litter the build log; build
    // environments often have none, so give it a private one for this run.
    const QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders an SVG to a raster picture of an exact size."));
    parser.addHelpOption();
    const QCommandLineOption qualityOption(QStringLiteral("quality"), QStringLiteral("JPEG quality, 0..100."),
                                           QStringLiteral("N"), QStringLiteral("92"));
    const QCommandLineOption ditherOption(QStringLiteral("dither"),
                                          QStringLiteral("16-colour mapping: none or diffuse."),
                                          QStringLiteral("mode"), QStringLiteral("diffuse"));
    const QCommandLineOption backgroundOption(QStringLiteral("background"),
                                              QStringLiteral("Colour behind the drawing."),
                                              QStringLiteral("color"), QStringLiteral("white"));
    const QCommandLineOption trueColourOption(QStringLiteral("true-colour"),
                                              QStringLiteral("Write a BMP with 32 bits per pixel."));
    parser.addOptions({qualityOption, ditherOption, backgroundOption, trueColourOption});
    parser.addPositionalArgument(QStringLiteral("input"), QStringLiteral("SVG file."));
    parser.addPositionalArgument(QStringLiteral("size"), QStringLiteral("WIDTHxHEIGHT in pixels."));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("Picture file to write."));
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        return Fail(QStringLiteral("expected <input.svg> <WxH> <output>"));
    const QSize size = ParseSize(args[1]);
    if (size.isEmpty())
        return Fail(QStringLiteral("bad size '%1', expected WIDTHxHEIGHT").arg(args[1]));
    bool qualityOk = false;
    const int quality = parser.value(qualityOption).toInt(&qualityOk);
    if (!qualityOk || quality < 0 || quality > 100)
        return Fail(QStringLiteral("bad quality '%1'").arg(parser.value(qualityOption)));
    const QString ditherName = parser.value(ditherOption);
    if (ditherName != QLatin1String("none") && ditherName != QLatin1String("diffuse"))
        return Fail(QStringLiteral("bad dither mode '%1'").arg(ditherName));
    const QColor background = QColor::fromString(parser.value(backgroundOption));
    if (!background.isValid())
        return Fail(QStringLiteral("bad colour '%1'").arg(parser.value(backgroundOption)));

    QImage image;
    if (QFileInfo(args[0]).suffix().toLower() == QLatin1String("svg")) {
        SvgRasterizer rasterizer(background);
        image = rasterizer.Render(args[0], size);
        if (image.isNull())
            return Fail(rasterizer.Error());
    } else {
        QString error;
        image = DrawStretched(args[0], size, error);
        if (image.isNull())
            return Fail(error);
    }

    const QString output = args[2];
    const QByteArray suffix = QFileInfo(output).suffix().toLower().toLatin1();
    if (suffix == "bmp" && parser.isSet(trueColourOption)) {
        if (!Bmp32Writer::Write(image, output))
            return Fail(QStringLiteral("cannot write %1").arg(output));
        return 0;
    }
    if (suffix == "bmp") {
        const auto dither = ditherName == QLatin1String("none") ? PaletteQuantizer::Dither::None
                                                                : PaletteQuantizer::Dither::Diffuse;
        if (!Bmp4Writer::Write(PaletteQuantizer().Quantize(image, dither), output))
            return Fail(QStringLiteral("cannot write %1").arg(output));
        return 0;
    }

    // JPEG has no alpha; everything else keeps the rendered pixels as they are.
    const bool jpeg = suffix == "jpg" || suffix == "jpeg";
    const QImage toWrite = jpeg ? image.convertToFormat(QImage::Format_RGB32) : image;
    QString error;
    // The quality option means JPEG quality; other writers keep their own defaults (for PNG it would
    // mean the compression level).
    if (!WriteWithQt(toWrite, output, jpeg ? QByteArray("jpeg") : suffix, jpeg ? quality : -1, error))
        return Fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    return 0;
}
