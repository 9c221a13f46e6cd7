// manualgen: builds the user manual PDF from its Markdown source and the SVG drawings.
//   manualgen --pictures <dir> [--pictures <dir>...] --output <file.pdf> <source.md>
#include "ManualSource.h"
#include "PdfManualWriter.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    // Must exist before any font or painting work; Qt's font database depends on it.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("manualgen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the user manual PDF."));
    parser.addHelpOption();
    const QCommandLineOption pictures(QStringLiteral("pictures"),
                                      QStringLiteral("Folder of SVG drawings; may be repeated."),
                                      QStringLiteral("dir"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("PDF to write."),
                                    QStringLiteral("file"));
    parser.addOption(pictures);
    parser.addOption(output);
    parser.addPositionalArgument(QStringLiteral("source"), QStringLiteral("The manual's Markdown text."));
    // Handles --help and unknown options itself by printing a message and ending the program.
    parser.process(app);
    // Exit code 2 means a wrong command line, 1 a failed build, so a calling script can tell them
    // apart.
    if (parser.positionalArguments().size() != 1 || !parser.isSet(pictures) || !parser.isSet(output)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }

    try {
        const ManualSource source = ManualSource::FromFile(parser.positionalArguments().constFirst());
        // values() keeps the folders in the order given, which is also the search order: the first
        // folder that has a drawing wins. If --output is repeated, value() takes the last one.
        PdfManualWriter(source, parser.values(pictures)).Write(parser.value(output));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "manualgen: error: %s\n", error.what());
        return 1;
    }
    return 0;
}
