#pragma once

#include <QPixmap>
#include <QWidget>

namespace forms {

// A picture box: the picture is either stretched over the whole box (independent horizontal and
// vertical factors) or drawn at its own size from the top-left corner; outside the box it is cut off.
class TImage : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Stretch, OwnSize };

    TImage(QWidget* parent, const char* name, QRect geometry, Fit fit = Fit::Stretch);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    Fit fit_;
};

} // namespace forms
