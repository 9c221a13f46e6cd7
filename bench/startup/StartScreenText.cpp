// A third reference for start-up: the start screen's text and nothing else, in plain Qt. One window of
// the start screen's size with its seven lines and its button, in their fonts and colours, without the
// pictures, the other windows or anything of the program's own: what drawing that text costs by itself.
#include "bench/startup/FirstPaintExit.h"
#include "forms/Controls.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {

void AddLine(QWidget* window, QRect box, const QString& text, int pixelHeight, bool underline,
             const QColor& colour) {
    auto* label = new QLabel(text, window);
    QFont font(forms::FontFamily());
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    font.setUnderline(underline);
    label->setFont(font);
    label->setGeometry(box);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(584, 444);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::blue);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    const QColor yellow(255, 255, 0), maroon(128, 0, 0);
    AddLine(&window, {0, 102, 583, 37}, QStringLiteral("Калькулятор центровки"), 32, false, yellow);
    AddLine(&window, {0, 178, 583, 35}, QStringLiteral("полная версия оснащается датчиками"), 24, true,
            yellow);
    AddLine(&window, {0, 216, 592, 35}, QStringLiteral("выполняющими все замеры"), 24, true, yellow);
    AddLine(&window, {0, 288, 583, 50}, QStringLiteral("г. Екатеринбург"), 24, false, yellow);
    AddLine(&window, {18, 307, 140, 20}, QStringLiteral("www.lvt.example"), 16, false, maroon);
    AddLine(&window, {453, 307, 140, 20}, QStringLiteral("info@lvt.example"), 16, false, maroon);
    auto* button = new QPushButton(QStringLiteral("F9 - Продолжить"), &window);
    QFont font(forms::FontFamily());
    font.setPixelSize(19);
    font.setBold(true);
    button->setFont(font);
    button->setGeometry(188, 391, 209, 45);
    const FirstPaintExit endOnPaint(&window);
    window.show();
    return application.exec();
}
