#include "forms/Controls.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace forms {

QString FontFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"MS Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"})
        if (installed.contains(QLatin1String(family)))
            return QLatin1String(family);
    return QStringLiteral("MS Sans Serif");
}

QFont MakeFont(TextStyle style) {
    // One family, not a list: for each name after the one found, Qt would ask fontconfig for a fallback
    // list per size and weight, which costs more than all the text the start screen draws.
    QFont font(FontFamily());
    font.setPixelSize(style.pixelHeight);
    font.setBold(style.bold);
    font.setUnderline(style.underline);
    return font;
}

void SetupControl(QWidget* control, const char* name, TextStyle style) {
    control->setObjectName(QString::fromLatin1(name));
    control->setFont(MakeFont(style));
}

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text, TextStyle style,
                  const QColor& color) {
    auto* label = new QLabel(text, parent);
    SetupControl(label, name, style);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (color.isValid())
        SetTextColor(label, color);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QString& text,
                        TextStyle style) {
    auto* button = new QPushButton(text, parent);
    SetupControl(button, name, style);
    button->setGeometry(geometry);
    return button;
}

void SetTextColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
        palette.setColor(group, QPalette::ButtonText, color);
    }
    control->setPalette(palette);
}

void SetBackground(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, color);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

} // namespace forms
