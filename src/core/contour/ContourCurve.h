#pragma once

#include <vector>

namespace corvane {

struct CurvePoint {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};

// One traced line, its points in tracing order. A closed line ends with its
// first point.
using ContourCurve = std::vector<CurvePoint>;

// The lines of one level, in the order in which they were traced.
using LevelCurveList = std::vector<ContourCurve>;

}  // namespace corvane
