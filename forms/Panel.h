#pragma once

#include <QFrame>

namespace forms {

// How a control docks into its parent's client area when the parent changes size.
enum class Dock { None, Top, Bottom, Client };

// Places the docked children of `container` (tops and bottoms first, then the one filling the rest),
// and does the same inside every panel among them.
void DockChildren(QWidget* container);
void SetDock(QWidget* control, Dock dock);

// A raised panel with a one-pixel bevel; it reports every change of its size.
class TPanel : public QFrame {
    Q_OBJECT
public:
    TPanel(QWidget* parent, const char* name, QRect geometry, const QColor& background);

signals:
    void Resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace forms
