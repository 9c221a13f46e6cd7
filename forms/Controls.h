#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;
class QRect;
class QWidget;

namespace forms {

// The standard named colours the windows are painted in.
namespace colors {
inline const QColor Blue{0, 0, 255};
inline const QColor Gray{128, 128, 128};
inline const QColor Silver{192, 192, 192};
inline const QColor Yellow{255, 255, 0};
inline const QColor Lime{0, 255, 0};
inline const QColor Red{255, 0, 0};
inline const QColor Olive{128, 128, 0};
inline const QColor Maroon{128, 0, 0};
} // namespace colors

struct TextStyle {
    int pixelHeight = 11;
    bool bold = false;
    bool underline = false;
};

// "MS Sans Serif" where it is installed; elsewhere the first installed metric-alike with Cyrillic glyphs
// (Liberation Sans, Arial, DejaVu Sans), else the name alone for fontconfig to substitute.
QString FontFamily();
QFont MakeFont(TextStyle style);

// Names the control and gives it its font; every control of every window goes through here.
void SetupControl(QWidget* control, const char* name, TextStyle style);

// A label that draws its one line centred in a fixed box, top-aligned, without a background of its own.
// An invalid colour keeps the system's window-text colour.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text, TextStyle style,
                  const QColor& color = {});
QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QString& text,
                        TextStyle style);

void SetTextColor(QWidget* control, const QColor& color);
void SetBackground(QWidget* control, const QColor& color);

} // namespace forms
