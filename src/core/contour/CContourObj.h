#pragma once

#include "contour/CColorLookUpTable.h"
#include "contour/ContourCanvas.h"
#include "contour/ContourCurve.h"

namespace corvane {

// One traced line with its level and colour; draws itself and runs the
// nearest-point search over the segments it draws.
class CContourObj {
public:
    CContourObj(const ContourCurve* curve, float level) : curve(curve), level(level) {}
    virtual ~CContourObj() = default;

    void Draw(ContourCanvas& canvas, const CColorLookUpTable& colorTable, float scaleX,
              float scaleY, float moveX, float moveY);

    // Nearest-point update with the segment p1-p2 (logical units).
    void UpdateNearest(IntPoint p1, IntPoint p2);

    IntPoint pickPoint{-1, -1};
    IntPoint nearestPoint{-1, -1};
    int nearestDistance = -1;
    float nearestLevel = 0.0f;
    IntRect clipRect;
    const ContourCurve* curve;
    float level;
    COLORREF color = 0;
};

// trunc(v) as an int, with values beyond the int range held at its ends.
int TruncToInt(double v);

}  // namespace corvane
