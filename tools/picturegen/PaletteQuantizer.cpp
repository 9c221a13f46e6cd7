/*
 * Reduces an image to palette indices, going left to right and top to bottom. Quantize adds the
 * error carried over from earlier pixels, asks NearestIndex for the closest entry and, when
 * diffusing, spreads the remaining error to neighbours not yet visited. Two row buffers hold those
 * errors and trade places after each row.
 */
#include "PaletteQuantizer.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

PaletteQuantizer::PaletteQuantizer(QList<QRgb> palette)
    : palette_(std::move(palette)) {}

QList<QRgb> PaletteQuantizer::VgaPalette() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// Scans the whole palette; on a tie the lower index wins, and an empty palette gives 0.
int PaletteQuantizer::NearestIndex(int r, int g, int b) const {
    // "Redmean" weighting: cheap, and closer to what the eye sees than plain RGB distance.
    int best = 0;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (int i = 0; i < palette_.size(); ++i) {
        const QRgb c = palette_[i];
        const long long meanRed = (r + qRed(c)) / 2;
        const long long dr = r - qRed(c);
        const long long dg = g - qGreen(c);
        const long long db = b - qBlue(c);
        // For (100, 0, 0), black is at 21953 and (128, 0, 0) at 1917, so index 1 of the VGA
        // palette wins.
        const long long distance =
            (((512 + meanRed) * dr * dr) >> 8) + 4 * dg * dg + (((767 - meanRed) * db * db) >> 8);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

QImage PaletteQuantizer::Quantize(const QImage& source, Dither dither) const {
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    QImage result(rgb.size(), QImage::Format_Indexed8);
    result.setColorTable(palette_);

    // Floyd-Steinberg error buffers for the current and the next row, with a guard cell on each side.
    std::vector<int> current(static_cast<size_t>(width + 2) * 3, 0);
    std::vector<int> next(current.size(), 0);

    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = result.scanLine(y);
        // After a swap this buffer still holds the errors the previous row has used up.
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < width; ++x) {
            // Cell x + 1 belongs to pixel x; the first and last cells catch error that falls off
            // the edges.
            int* err = &current[static_cast<size_t>(x + 1) * 3];
            // Errors are kept in sixteenths and divided only here, once all neighbours have added
            // their share.
            const int r = std::clamp(qRed(line[x]) + err[0] / 16, 0, 255);
            const int g = std::clamp(qGreen(line[x]) + err[1] / 16, 0, 255);
            const int b = std::clamp(qBlue(line[x]) + err[2] / 16, 0, 255);
            const int index = NearestIndex(r, g, b);
            out[x] = static_cast<uchar>(index);
            if (dither == Dither::None)
                continue;
            const QRgb chosen = palette_[index];
            const int e[3] = {r - qRed(chosen), g - qGreen(chosen), b - qBlue(chosen)};
            for (int k = 0; k < 3; ++k) {
                // The weights 7, 3, 5 and 1 add up to 16: an error of 32 passes on 14, 6, 10 and
                // 2.
                err[3 + k] += e[k] * 7;
                next[static_cast<size_t>(x) * 3 + k] += e[k] * 3;
                next[static_cast<size_t>(x + 1) * 3 + k] += e[k] * 5;
                next[static_cast<size_t>(x + 2) * 3 + k] += e[k];
            }
        }
        std::swap(current, next);
    }
    return result;
}
