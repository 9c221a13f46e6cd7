// The drawings of the user manual as they print: every label at least 8 pt high on paper. The size a label
// prints at is its font size in the drawing's units times the scale the manual places the drawing at, which
// follows from the width the manual's text asks for and the page the generator lays it on. And what the
// drawings say where the manual's text depends on it.

#include "tools/manualgen/PageGeometry.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kSmallestLabel = 8.0; // points

struct Label {
    QString text;
    double size; // in the drawing's units, after the transforms around it
};

struct Drawing {
    double viewWidth = 0;
    double viewHeight = 0;
    std::vector<Label> labels;
};

// How much a transform attribute scales lengths: translate and rotate do not, scale and matrix do.
double TransformScale(const QString& transform) {
    static const QRegularExpression item(QStringLiteral(R"((\w+)\s*\(([^)]*)\))"));
    double scale = 1;
    for (auto it = item.globalMatch(transform); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        std::vector<double> values;
        for (const QString& value :
             match.captured(2).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts))
            values.push_back(value.toDouble());
        const QString name = match.captured(1);
        if (name == QLatin1String("scale") && !values.empty())
            scale *= std::sqrt(std::abs(values[0] * (values.size() > 1 ? values[1] : values[0])));
        else if (name == QLatin1String("matrix") && values.size() == 6)
            scale *= std::sqrt(std::abs(values[0] * values[3] - values[1] * values[2]));
    }
    return scale;
}

// "16", "16px" or a style's "font-size:16px"; 0 when the element sets none.
double FontSize(const QXmlStreamAttributes& attributes) {
    QString size = attributes.value(QLatin1String("font-size")).toString();
    static const QRegularExpression inStyle(QStringLiteral(R"(font-size\s*:\s*([0-9.]+))"));
    if (const auto match = inStyle.match(attributes.value(QLatin1String("style")).toString());
        match.hasMatch())
        size = match.captured(1);
    size.remove(QLatin1String("px"));
    return size.isEmpty() ? 0 : size.toDouble();
}

// Every piece of text with the font size in force where it stands: sizes inherit down the tree and are
// scaled by every transform above them. SVG's default size is 16.
Drawing ReadDrawing(const QByteArray& svg) {
    Drawing drawing;
    struct Context {
        double size;
        double scale;
    };
    std::vector<Context> stack{{16, 1}};
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.name() == QLatin1String("svg")) {
                const QStringList box =
                    attributes.value(QLatin1String("viewBox"))
                        .toString()
                        .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
                if (box.size() == 4) {
                    drawing.viewWidth = box[2].toDouble();
                    drawing.viewHeight = box[3].toDouble();
                }
            }
            Context context = stack.back();
            context.scale *= TransformScale(attributes.value(QLatin1String("transform")).toString());
            if (const double size = FontSize(attributes); size > 0)
                context.size = size;
            stack.push_back(context);
        } else if (xml.isEndElement()) {
            stack.pop_back();
        } else if (xml.isCharacters() && !xml.isWhitespace() && stack.size() > 1) {
            const QString text = xml.text().toString().trimmed();
            if (!text.isEmpty())
                drawing.labels.push_back({text, stack.back().size * stack.back().scale});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return drawing;
}

TEST(ManualDrawingLabels, ReaderFindsTheSizeInForceWhereTheTextStands) {
    // The fault the check exists for: a small size set on a group or shrunk by a transform above the text.
    const Drawing drawing = ReadDrawing(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100">
        <g font-size="20"><text>big</text>
          <g transform="translate(5,5) scale(0.5)"><text>scaled</text></g>
          <text font-size="11">small <tspan font-size="30">tall</tspan></text>
        </g>
        <text>default</text>
        <text style="fill:red;font-size:9px">styled</text>
        <g transform="matrix(2 0 0 2 0 0)"><text font-size="7">doubled</text></g>
      </svg>)svg");
    EXPECT_DOUBLE_EQ(drawing.viewWidth, 200);
    EXPECT_DOUBLE_EQ(drawing.viewHeight, 100);
    std::vector<std::pair<std::string, double>> found;
    for (const Label& label : drawing.labels)
        found.emplace_back(label.text.toStdString(), label.size);
    const std::vector<std::pair<std::string, double>> expected{{"big", 20},    {"scaled", 10},  {"small", 11},
                                                               {"tall", 30},   {"default", 16}, {"styled", 9},
                                                               {"doubled", 14}};
    EXPECT_EQ(found, expected);
}

struct Placement {
    QString file;
    double fraction;
};

// Every drawing the manual's text places: ![…](file.svg?width=0.8).
std::vector<Placement> Placements() {
    QFile source(QStringLiteral(MANUAL_SOURCE));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << MANUAL_SOURCE;
    // Comments are not printed, and the source's own notes show the syntax with a made-up file.
    const QString text = QString::fromUtf8(source.readAll())
                             .remove(QRegularExpression(QStringLiteral("<!--.*?-->"),
                                                        QRegularExpression::DotMatchesEverythingOption));
    std::vector<Placement> placements;
    static const QRegularExpression image(
        QStringLiteral(R"(!\[[^\]]*\]\(([^)?]+\.svg)(?:\?width=([0-9.]+))?\))"));
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        placements.push_back(
            {match.captured(1), match.captured(2).isEmpty() ? 1.0 : match.captured(2).toDouble()});
    }
    return placements;
}

QByteArray ReadSvg(const QString& file) {
    for (const char* dir : {MANUAL_PICTURES, MANUAL_DRAWINGS}) {
        QFile svg(QString::fromUtf8(dir) + QLatin1Char('/') + file);
        if (svg.open(QIODevice::ReadOnly))
            return svg.readAll();
    }
    ADD_FAILURE() << file.toStdString() << " not found";
    return {};
}

TEST(ManualDrawingLabels, NoLabelPrintsBelowEightPoints) {
    const std::vector<Placement> placements = Placements();
    // The two set-up drawings, four positions and two windows.
    ASSERT_GE(placements.size(), 8u);
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.file.toStdString());
        const Drawing drawing = ReadDrawing(ReadSvg(placement.file));
        ASSERT_GT(drawing.viewWidth, 0);
        ASSERT_FALSE(drawing.labels.empty());
        const double widthMm =
            page_geometry::DrawingWidth(placement.fraction, page_geometry::kTextWidthMm,
                                        page_geometry::kTextHeightMm, drawing.viewWidth, drawing.viewHeight);
        const double pointsPerUnit = widthMm * kPointsPerMm / drawing.viewWidth;
        const Label* smallest = nullptr;
        for (const Label& label : drawing.labels) {
            if (!smallest || label.size < smallest->size)
                smallest = &label;
        }
        EXPECT_GE(smallest->size * pointsPerUnit, kSmallestLabel)
            << "\"" << smallest->text.toStdString() << "\" prints at " << smallest->size * pointsPerUnit
            << " pt";
    }
}

// The words of a drawing in the order they stand in its source.
std::string DrawingText(const QString& file) {
    std::string text;
    for (const Label& label : ReadDrawing(ReadSvg(file)).labels)
        text += (text.empty() ? "" : " ") + label.text.toStdString();
    return text;
}

TEST(ManualDrawingTexts, SetUpDrawingsNameTheSidesAsSeenFromTheMotor) {
    // "Far" and "near" hold only for a reader standing on one side of the baseplate; from the other side
    // they turn every horizontal move round. The set-up drawings, which are also the program's hint
    // pictures, name the sides from a fixed place: looking from the motor at the coupling.
    for (const char* file : {"ctnr-1.svg", "ctnr-3.svg"}) {
        SCOPED_TRACE(file);
        const std::string text = DrawingText(QString::fromLatin1(file));
        for (const char* said : {"2 — справа", "4 — слева", "от двигателя на муфту"})
            EXPECT_NE(text.find(said), std::string::npos) << said << " in: " << text;
        for (const char* gone : {"дальн", "ближн"})
            EXPECT_EQ(text.find(gone), std::string::npos) << gone << " in: " << text;
    }
}

TEST(ManualDrawingTexts, PositionDrawingsLeaveTheZeroToAnyPosition) {
    // Zeroing may be done at any position; a drawing that states R1 = A1 = 0 contradicts the text.
    for (const char* file : {"poz1.svg", "poz2.svg", "poz3.svg", "poz4.svg"}) {
        SCOPED_TRACE(file);
        const std::string text = DrawingText(QString::fromLatin1(file));
        EXPECT_EQ(text.find("R1 = A1 = 0"), std::string::npos) << text;
        EXPECT_NE(text.find("любом"), std::string::npos) << text;
    }
}

} // namespace
