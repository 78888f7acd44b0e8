#pragma once

#include <utility>
#include <vector>

#include "contour/Interpolator.h"

namespace corvane {

// Inverse-distance weighting over the samples within `radius`.
class InverseDist : public Interpolator {
public:
    InverseDist(double radius, double power) : radius(radius), power(power) {}

    // An empty range, or no sample within the radius, gives 0.0.
    double InterpolateAt(double x, double y, const SamplePoint* first,
                         const SamplePoint* last) override;

    double radius;
    double power;

private:
    std::vector<std::pair<double, double>> pairs_;  // (weight, z), reused between calls
};

}  // namespace corvane
