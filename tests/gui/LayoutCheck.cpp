#include "LayoutCheck.h"

#include "GuiTest.h"

#include "forms/Panel.h"

#include <QDebug>
#include <QFontDatabase>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace guitest {

void AddLayoutColumn() {
    QTest::addColumn<DesignedControl>("designed");
}

void AddLayoutRow(const DesignedControl& designed) {
    QTest::newRow(qPrintable(designed.name)) << designed;
}

namespace {

template <typename T> QString Shown(const T& value) {
    QString text;
    QDebug(&text).nospace() << value;
    return text;
}

template <typename T>
void Compare(QStringList& differences, const char* what, const T& seen, const T& expected) {
    if (seen != expected)
        differences
            << QStringLiteral("%1: %2, expected %3").arg(QLatin1String(what), Shown(seen), Shown(expected));
}

// The designed "MS Sans Serif" where installed, else the first installed of its stand-ins, named alone.
QString ExpectedFamily() {
    const QStringList installed = QFontDatabase::families();
    for (const QString family : {"MS Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"})
        if (installed.contains(family))
            return family;
    return QStringLiteral("MS Sans Serif");
}

} // namespace

QString LayoutDifferences(const QWidget* window, const DesignedControl& designed) {
    const auto* control = window->findChild<QWidget*>(designed.name);
    if (!control)
        return QStringLiteral("no control %1 in %2").arg(designed.name, window->objectName());
    QStringList differences;
    Compare(differences, "parent", control->parentWidget()->objectName(), designed.parent);
    Compare(differences, "geometry", control->geometry(), designed.geometry);
    Compare(differences, "text", ShownText(control), designed.text);
    if (designed.pixelHeight) {
        const QFont font = control->font();
        Compare(differences, "font", font.families(), QStringList{ExpectedFamily()});
        Compare(differences, "pixel height", font.pixelSize(), designed.pixelHeight);
        Compare(differences, "bold", font.bold(), designed.bold);
        Compare(differences, "underline", font.underline(), designed.underline);
    }
    if (designed.color.isValid()) {
        const auto role =
            qobject_cast<const forms::TPanel*>(control) ? QPalette::Window : QPalette::WindowText;
        Compare(differences, "colour", control->palette().color(role), designed.color);
    }
    if (designed.alignment) {
        const auto* label = qobject_cast<const QLabel*>(control);
        Compare(differences, "alignment", label ? int(label->alignment()) : -1, int(designed.alignment));
    }
    return differences.join(QLatin1Char('\n'));
}

} // namespace guitest
