/*
 * Places the maker's banner, two emblems and two contact lines on a panel and returns pointers to
 * them. The pictures are PreDrawnImage boxes, each given a pre-drawn copy and the source picture
 * it falls back on.
 */
#include "windows/MakerCard.h"

#include "forms/Controls.h"
#include "forms/Image.h"
#include "forms/Panel.h"
#include "windows/PreDrawnImage.h"

#include <QLabel>

using namespace forms;

namespace {

// The 1 by 1 size is a placeholder; adjustSize then fits the label to its text, so only the
// position matters.
QLabel* MakeContactLabel(QWidget* panel, const char* name, QPoint position, const QString& text) {
    QLabel* label = MakeLabel(panel, name, {position, QSize(1, 1)}, text, {16, true}, colors::Maroon);
    label->adjustSize();
    return label;
}

} // namespace

MakerCard AddMakerCard(QWidget* panel, int bannerWidth) {
    MakerCard card{};
    // Docked, the banner is as wide as the panel inside its frame, the width it is pre-drawn for.
    card.Image1 = new PreDrawnImage(panel, "Image1", {1, 1, bannerWidth, 96},
                                    QStringLiteral(":/pictures/shown/banner.bmp"),
                                    QStringLiteral(":/pictures/banner.bmp"), "bmp");
    SetDock(card.Image1, Dock::Top);
    card.Image2 = new PreDrawnImage(panel, "Image2", {1, 241, 150, 150},
                                    QStringLiteral(":/pictures/shown/emblem-jpeg.bmp"),
                                    QStringLiteral(":/pictures/emblem.jpg"), "jpeg");
    card.Image3 = new PreDrawnImage(panel, "Image3", {442, 242, 150, 150},
                                    QStringLiteral(":/pictures/shown/emblem.bmp"),
                                    QStringLiteral(":/pictures/emblem.bmp"), "bmp");
    // Created after the emblems, whose boxes they overlap, so that they are stacked on top.
    card.Label6 = MakeContactLabel(panel, "Label6", {18, 307}, maker::kWeb);
    card.Label8 = MakeContactLabel(panel, "Label8", {453, 307}, maker::kEmail);
    return card;
}
