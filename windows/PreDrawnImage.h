#pragma once

#include "forms/Image.h"

#include <QString>

// A stretched picture that is also stored pre-drawn at its box's design size. At that size on a display
// of scale 1 the pre-drawn copy is shown 1:1, which looks exactly like the source stretched and costs
// neither decoding nor the source's memory; at any other size or scale the source is read and stretched.
class PreDrawnImage : public forms::TImage {
    Q_OBJECT
public:
    // `preDrawn` is a stored 32-bit bitmap of the size of `geometry`; `source` is read in `sourceFormat`.
    PreDrawnImage(QWidget* parent, const char* name, QRect geometry, const QString& preDrawn,
                  const QString& source, const char* sourceFormat);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Choose();

    QPixmap preDrawn_;
    QString source_;
    const char* sourceFormat_;
    bool showingSource_ = false;
};
