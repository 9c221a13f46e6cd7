#include "LayoutCheck.h"

#include "GuiTest.h"

#include "forms/Panel.h"

#include <QDebug>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace guitest {

void AddLayoutColumn() {
    QTest::addColumn<ControlSpec>("spec");
}

void AddLayoutRow(const ControlSpec& spec) {
    QTest::newRow(qPrintable(spec.name)) << spec;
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

} // namespace

QString LayoutDifferences(const QWidget* window, const ControlSpec& spec) {
    const auto* control = window->findChild<QWidget*>(spec.name);
    if (!control)
        return QStringLiteral("no control %1 in %2").arg(spec.name, window->objectName());
    QStringList differences;
    Compare(differences, "parent", control->parentWidget()->objectName(), spec.parent);
    Compare(differences, "geometry", control->geometry(), spec.geometry);
    Compare(differences, "text", ShownText(control), spec.text);
    if (spec.pixelHeight) {
        const QFont font = control->font();
        Compare(differences, "font", font.families().value(0), QStringLiteral("MS Sans Serif"));
        Compare(differences, "pixel height", font.pixelSize(), spec.pixelHeight);
        Compare(differences, "bold", font.bold(), spec.bold);
        Compare(differences, "underline", font.underline(), spec.underline);
    }
    if (spec.color.isValid()) {
        const auto role =
            qobject_cast<const forms::TPanel*>(control) ? QPalette::Window : QPalette::WindowText;
        Compare(differences, "colour", control->palette().color(role), spec.color);
    }
    if (spec.alignment) {
        const auto* label = qobject_cast<const QLabel*>(control);
        Compare(differences, "alignment", label ? int(label->alignment()) : -1, int(spec.alignment));
    }
    return differences.join(QLatin1Char('\n'));
}

} // namespace guitest
