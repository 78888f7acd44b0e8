#pragma once

#include <vector>

#include "contour/ContourCanvas.h"
#include "contour/GridFrame.h"
#include "contour/PointCell.h"

namespace corvane {

struct ZoneRecord;

// Cell size in pixels of a chart from the project's display scale of its
// item (the scale is stored as 8 x the display ratio).
int CellSizeFromDisplayScale(int displayScale);

// One cell per point, in point order: column x div spacingX, row y div
// spacingY, cells of cellSize pixels from (0, 0). A spacing below 1 counts
// as 1 (there is no raster step to divide by). The cells fit their 32-bit
// fields for a chart that MeasureChart accepts (ChartSize.h).
std::vector<PointCell> BuildPointCells(const ZoneRecord& zone, int cellSize);

// The union of all cells, always starting at (0, 0); empty without cells.
IntRect ChartExtent(const std::vector<PointCell>& cells);

// The measuring-grid frame of display item `item` for `zone`: its cells at
// cellSize pixels, sized by the chart extent, with the zone's value range.
// Throws SizeLimitException when MeasureChart refuses the chart.
GridFrame BuildChartFrame(const ZoneRecord& zone, int cellSize, int item);

// Segment bounds of the zone colour spectrum from the frame's value range:
// every 50 mV for test type 1, every 100 mV otherwise.
std::vector<float> DefaultSegments(int testType, int zmin, int zmax);

}  // namespace corvane
