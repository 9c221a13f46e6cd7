#pragma once

#include <QString>

class QLabel;
class QWidget;
namespace forms {
class TImage;
}

// The maker's banner, emblems and contacts, which the start screen and the about window both carry.
namespace maker {
inline const QString kCompany = QStringLiteral("ООО Ливарта");
inline const QString kCity = QStringLiteral("г. Екатеринбург");
inline const QString kWeb = QStringLiteral("www.lvt.example");
inline const QString kEmail = QStringLiteral("info@lvt.example");
} // namespace maker

struct MakerCard {
    forms::TImage* Image1; // banner, docked to the top of the panel
    forms::TImage* Image2; // emblem (JPEG), lower left
    forms::TImage* Image3; // emblem (16-colour bitmap), lower right
    QLabel* Label6;        // web address over the left emblem
    QLabel* Label8;        // e-mail address over the right emblem
};

// Adds the card's controls to `panel` in their drawing order; `bannerWidth` is the banner's design width.
MakerCard AddMakerCard(QWidget* panel, int bannerWidth);
