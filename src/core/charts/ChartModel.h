#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "charts/ChartColours.h"
#include "charts/DisplayItem.h"
#include "contour/CContour.h"
#include "contour/CGeoData.h"
#include "contour/ContourCanvas.h"
#include "contour/GridFrame.h"
#include "contour/SamplePoint.h"
#include "document/ZoneGrid.h"

namespace corvane {

class ProgressSink;
struct ZoneRecord;

// What one chart computes from the current zone and its cell size before it
// draws: the cells, the measuring-grid frame, the colour settings of the
// item, and for the contour map its traced lines, for the two spectra their
// samples and raster. The window, `corvane-cli render` and the tests build
// it through the same functions, so they draw the same picture.
//
// Copies share the raster and the contour map (both read-only once built),
// so a copy can be handed to a worker thread cheaply.
struct ChartModel {
    DisplayItem item = DisplayItem::DataIcons;
    int cellSize = 0;
    ValueRange range;
    int spacingX = 20;
    int spacingY = 20;
    GridFrame frame;     // the cells with their centres, extents, value range, node counts
    IntRect extent;      // the union of the cells, from (0, 0)
    float stepX = 0.0f;  // pixels between measuring-grid nodes
    float stepY = 0.0f;
    int scheme = kDefaultScheme;
    bool reversed = false;      // potential values run the colour ramp backwards
    int method = 0;             // interpolation of the spectra: 0 inverse distance, 1 Kriging
    std::vector<float> levels;  // segment bounds (zone spectrum) or contour levels
    std::vector<SamplePoint> samples;        // the spectra's scattered samples
    std::shared_ptr<const ZoneGrid> raster;  // the spectra's raster, aux1 = maximum, aux2 = minimum
    std::shared_ptr<CGeoData> grid;          // the contour map's measuring grid
    std::shared_ptr<CContour> contour;       // and its isolines (null: none to draw)
    bool gridAllocFailed = false;            // the measuring grid could not be allocated
    bool contourFailed = false;              // tracing the isolines ran out of memory

    const std::vector<PointCell>& cells() const { return frame.cells; }
    // Index of the first cell that holds point p (chart coordinates), or -1.
    int CellAt(IntPoint p) const;
    float RasterMax() const { return raster ? raster->aux1 : 0.0f; }
    float RasterMin() const { return raster ? raster->aux2 : 0.0f; }
};

// The zone's colour scheme of an item (data spectrum, contour map, the two
// spectra); null for the items without one.
const std::int32_t* ItemScheme(const ZoneRecord& zone, DisplayItem item);
std::int32_t* ItemScheme(ZoneRecord& zone, DisplayItem item);

// Everything that does not take long: cells, frame, steps, scheme, method,
// levels (the zone's, else the defaults), samples, and the contour map's
// isolines. The zone is only read. Throws SizeLimitException (with the text
// for the user) when the chart is beyond the size limits.
ChartModel PrepareChart(const ZoneRecord& zone, DisplayItem item, int cellSize);

// Takes the zone's stored raster of the item when its size is the size of
// this chart; a raster of another display ratio is not used. A stored
// minimum equal to the maximum gives way to the zone's colour range.
bool TakeStoredRaster(ChartModel& model, const ZoneRecord& zone);

// Grids the raster of a spectrum afresh (long: run it on a worker). Nothing
// when the chart is empty or the computation was cancelled. Kriging may
// throw NumericException.
std::optional<ZoneGrid> GridChartRaster(const ChartModel& model, ProgressSink* progress);

// What a finished chart leaves in the zone: the normalised scheme of the
// item, the contour map's automatic levels, the spectrum's segment bounds
// and method; with `storeRaster`, the computed raster too.
void StoreChartResults(ZoneRecord& zone, const ChartModel& model, bool storeRaster);

}  // namespace corvane
