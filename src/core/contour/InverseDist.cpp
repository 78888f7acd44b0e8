#include "contour/InverseDist.h"

#include <cmath>

namespace corvane {

double InverseDist::InterpolateAt(double x, double y, const SamplePoint* first,
                                  const SamplePoint* last) {
    pairs_.clear();
    double weightSum = 0.0;
    for (const SamplePoint* s = first; s != last; ++s) {
        const double d = std::sqrt((x - s->x) * (x - s->x) + (y - s->y) * (y - s->y));
        if (d == 0.0) {
            return s->z;
        }
        if (d <= radius) {
            const double w = 1.0 / std::pow(d, power);
            pairs_.emplace_back(w, s->z);
            weightSum += w;
        }
    }
    double result = 0.0;
    for (const auto& [w, z] : pairs_) {
        result += w / weightSum * z;
    }
    return result;
}

}  // namespace corvane
