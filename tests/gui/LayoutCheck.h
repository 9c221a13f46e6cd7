#pragma once

#include <QColor>
#include <QMetaType>
#include <QRect>
#include <QString>

#include <utility>

class QWidget;

namespace guitest {

// One control as a window's design table gives it.
struct DesignedControl {
    DesignedControl() = default;
    DesignedControl(QString name, QString parent, QRect geometry, QString text, int pixelHeight = 0,
                    bool bold = false, bool underline = false, QColor color = {},
                    Qt::Alignment alignment = {})
        : name(std::move(name))
        , parent(std::move(parent))
        , geometry(geometry)
        , text(std::move(text))
        , pixelHeight(pixelHeight)
        , bold(bold)
        , underline(underline)
        , color(color)
        , alignment(alignment) {}

    QString name;
    QString parent; // the parent's object name
    QRect geometry;
    QString text;
    int pixelHeight = 0; // 0: the control shows no text of its own, so its font is not checked
    bool bold = false;
    bool underline = false;
    QColor color;                 // the text's colour, or a panel's background; invalid: not checked
    Qt::Alignment alignment = {}; // a label's alignment; empty: not checked
};

// The column a layout table fills with one DesignedControl a row.
void AddLayoutColumn();
void AddLayoutRow(const DesignedControl& designed);

// What differs between the control named in `designed` inside `window` and its design, one line per
// difference; empty when it matches. Called while the window is shown, as a modal one is gone after.
QString LayoutDifferences(const QWidget* window, const DesignedControl& designed);

} // namespace guitest

Q_DECLARE_METATYPE(guitest::DesignedControl)
