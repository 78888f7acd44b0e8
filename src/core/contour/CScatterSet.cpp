#include "contour/CScatterSet.h"

#include <cmath>
#include <limits>

namespace corvane {

CScatterSet::CScatterSet() {
    ResetExtents();
}

void CScatterSet::ResetExtents() {
    xmin = ymin = std::numeric_limits<double>::max();
    xmax = ymax = -std::numeric_limits<double>::max();
}

void CScatterSet::Load(const std::vector<PointCell>& cells, int width, int height) {
    samples_.clear();
    ResetExtents();
    samples_.reserve(cells.size());
    for (const PointCell& c : cells) {
        const SamplePoint s{static_cast<double>(c.cx), static_cast<double>(c.cy),
                            static_cast<double>(c.value)};
        samples_.push_back(s);
        if (s.x > xmax) {
            xmax = s.x;
        }
        if (s.x < xmin) {
            xmin = s.x;
        }
        if (s.y > ymax) {
            ymax = s.y;
        }
        if (s.y < ymin) {
            ymin = s.y;
        }
    }
    xmin = std::floor(xmin);
    xmax = std::ceil(xmax);
    ymin = std::floor(ymin);
    ymax = std::ceil(ymax);
    const int n = width > height ? width : height;
    const double shiftX = xmin + n / 4.0;
    const double shiftY = ymin + n / 4.0;
    for (SamplePoint& s : samples_) {
        s.x -= shiftX;
        s.y -= shiftY;
    }
}

}  // namespace corvane
