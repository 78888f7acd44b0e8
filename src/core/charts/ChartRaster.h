#pragma once

#include <optional>

#include "contour/CScatterSet.h"
#include "contour/GridFrame.h"
#include "document/ZoneGrid.h"

namespace corvane {

class ProgressSink;
struct ZoneRecord;

// Display items with a per-pixel raster.
inline constexpr int kItemZoneSpectrum = 4;
inline constexpr int kItemSimulatedSpectrum = 5;

// What the zone and simulated colour spectra grid: the zone's cells at the
// chart's cell size, the measuring-grid frame over them (its width and height
// are the raster size) and the shifted samples.
struct ChartRasterInput {
    GridFrame frame;
    CScatterSet scatter;
    int method = 0;  // the zone's method for the item, 0 or 1
    // The chart position (pixels, in the frame of the cell centres) at which
    // raster node (0, 0) is interpolated; node (col, row) lies col and row
    // pixels further right and down.
    double originX = 0.0;
    double originY = 0.0;
};

// Throws SizeLimitException when MeasureChart refuses the chart.
ChartRasterInput PrepareChartRaster(const ZoneRecord& zone, int item, int cellSize);

// Grids the raster of item 4 or 5 afresh with the zone's method, or with
// `method` when it is 0 or 1. Nothing when the chart is empty or the
// computation was cancelled. Throws SizeLimitException (with the text for
// the user) when the chart or the Kriging system is beyond the size limits,
// std::bad_alloc when memory runs out, and NumericException when Kriging
// has no samples.
std::optional<ZoneGrid> ComputeChartRaster(const ZoneRecord& zone, int item, int cellSize,
                                           ProgressSink* progress = nullptr, int method = -1);

// The stored raster of item 4 (grid1) or 5 (grid2), or null when the zone
// holds none.
const ZoneGrid* StoredChartRaster(const ZoneRecord& zone, int item);

// Grids the raster of item 4 or 5 afresh and stores it into the zone (grid1
// or grid2, aux1 = maximum, aux2 = minimum) once it is complete. On cancel,
// or when there is nothing to grid, the zone keeps what it held. Returns
// whether a raster was stored. Whether a stored raster may be reused instead
// is the caller's decision.
bool RecomputeChartRaster(ZoneRecord& zone, int item, int cellSize,
                          ProgressSink* progress = nullptr);

}  // namespace corvane
