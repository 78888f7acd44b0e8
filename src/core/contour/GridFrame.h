#pragma once

#include <vector>

#include "contour/PointCell.h"

namespace corvane {

struct ZoneRecord;

// The measuring-grid frame of a zone on a chart: the cells with their
// centres, the extents of the centres (pixels), the value range (mV), the
// node count of the measuring grid, and the raster size of the drawing frame.
struct GridFrame {
    std::vector<PointCell> cells;
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    int zmin = 0;
    int zmax = 0;
    int cols = 1;
    int rows = 1;
    int width = 0;   // drawing frame (chart extent) width in pixels
    int height = 0;  // and height
};

// Fills the cell centres and computes the extents from `cells` (taken over).
// A non-null `zone` overrides the value range by its test type.
GridFrame ComputeGridFrame(std::vector<PointCell> cells, int width, int height,
                           const ZoneRecord* zone);

}  // namespace corvane
