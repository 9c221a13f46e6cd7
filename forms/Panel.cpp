#include "forms/Panel.h"

#include "forms/Controls.h"

#include <QResizeEvent>
#include <QVariant>

namespace forms {

namespace {
constexpr const char* kDockProperty = "formsDock";
}

void SetDock(QWidget* control, Dock dock) {
    control->setProperty(kDockProperty, static_cast<int>(dock));
}

void DockChildren(QWidget* container) {
    QRect free = container->contentsRect();
    QWidget* client = nullptr;
    for (QObject* object : container->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        const auto dock = static_cast<Dock>(child->property(kDockProperty).toInt());
        if (dock == Dock::Top) {
            child->setGeometry(free.left(), free.top(), free.width(), child->height());
            free.setTop(free.top() + child->height());
        } else if (dock == Dock::Bottom) {
            child->setGeometry(free.left(), free.bottom() + 1 - child->height(), free.width(),
                               child->height());
            free.setBottom(free.bottom() - child->height());
        } else if (dock == Dock::Client) {
            client = child;
        }
    }
    if (client)
        client->setGeometry(free);
    for (QObject* object : container->children())
        if (auto* panel = qobject_cast<TPanel*>(object))
            DockChildren(panel);
}

TPanel::TPanel(QWidget* parent, const char* name, QRect geometry, const QColor& background)
    : QFrame(parent) {
    setObjectName(QString::fromLatin1(name));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setGeometry(geometry);
    SetBackground(this, background);
}

void TPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    DockChildren(this);
    emit Resized();
}

} // namespace forms
