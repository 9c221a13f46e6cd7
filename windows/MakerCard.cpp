#include "windows/MakerCard.h"

#include "forms/Controls.h"
#include "forms/Image.h"
#include "forms/Panel.h"
#include "forms/PictureFile.h"

#include <QLabel>

using namespace forms;

namespace {

QLabel* MakeContactLabel(QWidget* panel, const char* name, QPoint position, const QString& text) {
    QLabel* label = MakeLabel(panel, name, {position, QSize(1, 1)}, text, {16, true}, colors::Maroon);
    label->adjustSize();
    return label;
}

} // namespace

MakerCard AddMakerCard(QWidget* panel, int bannerWidth) {
    MakerCard card{};
    card.Image1 = new TImage(panel, "Image1", {1, 1, bannerWidth, 96});
    card.Image1->SetPicture(StoredPicture(QStringLiteral(":/pictures/banner.bmp"), "bmp"));
    SetDock(card.Image1, Dock::Top);
    card.Image2 = new TImage(panel, "Image2", {1, 241, 150, 150});
    card.Image2->SetPicture(StoredPicture(QStringLiteral(":/pictures/emblem.jpg"), "jpeg"));
    card.Image3 = new TImage(panel, "Image3", {442, 242, 150, 150});
    card.Image3->SetPicture(StoredPicture(QStringLiteral(":/pictures/emblem.bmp"), "bmp"));
    card.Label6 = MakeContactLabel(panel, "Label6", {18, 307}, maker::kWeb);
    card.Label8 = MakeContactLabel(panel, "Label8", {453, 307}, maker::kEmail);
    return card;
}
