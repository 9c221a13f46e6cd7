#include "forms/Placement.h"

#include <algorithm>
#include <cmath>

namespace forms {

int RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0))
        return static_cast<int>(floor) + 1;
    return static_cast<int>(floor);
}

QPoint FirstShowPosition(QSize screen, QSize outer) {
    return {std::max(0, (screen.width() - outer.width()) / 2),
            std::max(0, (screen.height() - outer.height()) / 2)};
}

QPoint RoundedCentrePosition(QSize screen, QSize outer) {
    return {RoundHalfEven((screen.width() - outer.width()) / 2.0),
            RoundHalfEven((screen.height() - outer.height()) / 2.0)};
}

} // namespace forms
