#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

// Maps a true-colour image onto a palette of at most 16 colours. Colours that are already in the palette
// map onto themselves without error, so the flat areas of the drawings stay clean; with diffusion only the
// anti-aliased edges between them are dithered.
class PaletteQuantizer {
public:
    enum class Dither { None, Diffuse };

    explicit PaletteQuantizer(QList<QRgb> palette = VgaPalette());

    // The 16 standard Windows/VGA colours, in the order of the classic system palette.
    static QList<QRgb> VgaPalette();

    // Returns a Format_Indexed8 image whose colour table is the palette.
    QImage Quantize(const QImage& source, Dither dither) const;

    int NearestIndex(int r, int g, int b) const;

private:
    QList<QRgb> palette_;
};
