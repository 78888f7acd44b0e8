#pragma once

#include <memory>
#include <vector>

#include "contour/CColorLookUpTable.h"
#include "contour/CContourObj.h"
#include "contour/ContourCanvas.h"

namespace corvane {

class CContour;

// Wraps every traced line of a CContour in a CContourObj and draws them
// stretched into a rectangle, carrying the nearest-point search across them.
class CContourDrawer {
public:
    explicit CContourDrawer(CContour* owner);
    virtual ~CContourDrawer() = default;

    void Draw(ContourCanvas& canvas, const IntRect& rect);
    void CreateContourObjs();

    IntPoint pickPoint{-1, -1};
    IntPoint nearestPoint{-1, -1};
    int nearestDistance = -1;
    float nearestLevel = 0.0f;
    IntRect clipRect;  // the drawing rectangle of the last draw, in logical units
    CColorLookUpTable colorTable;
    float ratio = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float Movex = 0.0f;
    float Movey = 0.0f;

    const std::vector<std::unique_ptr<CContourObj>>& Objects() const { return objs_; }

private:
    void ComputeTransform(ContourCanvas& canvas, const IntRect& rect);
    void DrawObjs(ContourCanvas& canvas);

    CContour* owner_;
    std::vector<std::unique_ptr<CContourObj>> objs_;
};

}  // namespace corvane
