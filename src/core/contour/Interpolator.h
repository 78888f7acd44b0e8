#pragma once

#include "contour/SamplePoint.h"

namespace corvane {

// Estimates a value at (x, y) from the samples [first, last).
class Interpolator {
public:
    virtual ~Interpolator() = default;
    virtual double InterpolateAt(double x, double y, const SamplePoint* first,
                                 const SamplePoint* last) = 0;
};

}  // namespace corvane
