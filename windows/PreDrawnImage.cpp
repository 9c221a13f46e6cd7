#include "windows/PreDrawnImage.h"

#include "forms/PictureFile.h"

PreDrawnImage::PreDrawnImage(QWidget* parent, const char* name, QRect geometry, const QString& preDrawn,
                             const QString& source, const char* sourceFormat)
    : TImage(parent, name, geometry)
    , preDrawn_(forms::StoredPicture(preDrawn, "bmp"))
    , source_(source)
    , sourceFormat_(sourceFormat) {
    SetPicture(preDrawn_); // costs nothing; whether it stays is decided when the box is shown
}

void PreDrawnImage::resizeEvent(QResizeEvent* event) {
    TImage::resizeEvent(event);
    if (isVisible())
        Choose();
}

void PreDrawnImage::showEvent(QShowEvent* event) {
    TImage::showEvent(event);
    Choose(); // chosen only now, when size and scale are final
}

void PreDrawnImage::Choose() {
    const bool source = devicePixelRatioF() != 1.0 || size() != preDrawn_.size();
    if (source == showingSource_)
        return;
    showingSource_ = source;
    SetPicture(source ? forms::StoredPicture(source_, sourceFormat_) : preDrawn_);
}
