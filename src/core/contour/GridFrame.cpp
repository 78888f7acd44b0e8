#include "contour/GridFrame.h"

#include <algorithm>

#include "document/ZoneRecord.h"

namespace corvane {

GridFrame ComputeGridFrame(std::vector<PointCell> cells, int width, int height,
                           const ZoneRecord* zone) {
    GridFrame f;
    f.cells = std::move(cells);
    f.width = width;
    f.height = height;
    int maxIx = 0;
    int maxIy = 0;
    bool first = true;
    for (PointCell& c : f.cells) {
        c.cx = c.left + (c.right - c.left) / 2;
        c.cy = c.top + (c.bottom - c.top) / 2;
        if (first) {
            f.xmin = f.xmax = c.cx;
            f.ymin = f.ymax = c.cy;
            f.zmin = f.zmax = c.value;
            maxIx = c.ix;
            maxIy = c.iy;
            first = false;
            continue;
        }
        f.xmin = std::min(f.xmin, c.cx);
        f.xmax = std::max(f.xmax, c.cx);
        f.ymin = std::min(f.ymin, c.cy);
        f.ymax = std::max(f.ymax, c.cy);
        f.zmin = std::min(f.zmin, c.value);
        f.zmax = std::max(f.zmax, c.value);
        maxIx = std::max(maxIx, c.ix);
        maxIy = std::max(maxIy, c.iy);
    }
    // Points left of or above the origin would give no node at all; the grid
    // keeps at least one node per direction so it can always be allocated.
    f.cols = std::max(maxIx + 1, 1);
    f.rows = std::max(maxIy + 1, 1);
    // The product of two mV values fits easily in 64 bits.
    if (static_cast<long long>(f.zmin) * f.zmax > 0) {
        if (f.zmin < 0) {
            f.zmax = 0;
        } else {
            f.zmin = 0;
        }
    }
    if (zone != nullptr) {
        if (zone->IsPotentialTest()) {
            f.zmin = -400;
            f.zmax = 0;
        } else {
            f.zmin = 0;
            f.zmax = 250;
        }
    }
    return f;
}

}  // namespace corvane
