#include "charts/ChartRaster.h"

#include <algorithm>

#include "charts/ChartLayout.h"
#include "contour/RasterGridder.h"
#include "document/ZoneRecord.h"

namespace corvane {

ChartRasterInput PrepareChartRaster(const ZoneRecord& zone, int item, int cellSize) {
    ChartRasterInput in;
    in.frame = BuildChartFrame(zone, cellSize, item);
    in.scatter.Load(in.frame.cells, in.frame.width, in.frame.height);
    const int mode = item == kItemZoneSpectrum ? zone.modeZone : zone.modeSimulated;
    in.method = mode == 1 ? 1 : 0;
    if (!in.scatter.Samples().empty()) {
        // The samples were shifted by the snapped minimum and a quarter of
        // the frame; the nodes are taken q pixels before the shifted origin.
        const int n = std::max(in.frame.width, in.frame.height);
        const int q = RasterNodeShift(in.frame.width, in.frame.height);
        in.originX = in.scatter.xmin + n / 4.0 - q;
        in.originY = in.scatter.ymin + n / 4.0 - q;
    }
    return in;
}

std::optional<ZoneGrid> ComputeChartRaster(const ZoneRecord& zone, int item, int cellSize,
                                           ProgressSink* progress, int method) {
    const ChartRasterInput in = PrepareChartRaster(zone, item, cellSize);
    if (method != 0 && method != 1) {
        method = in.method;
    }
    return ComputeRaster(in.scatter.Samples(), in.frame.width, in.frame.height, method,
                         zone.rangeLow, zone.rangeHigh, progress);
}

const ZoneGrid* StoredChartRaster(const ZoneRecord& zone, int item) {
    const ZoneGrid& g = item == kItemZoneSpectrum ? zone.grid1 : zone.grid2;
    if (g.Empty() || g.cols < 1 || g.rows < 1) {
        return nullptr;
    }
    return &g;
}

bool RecomputeChartRaster(ZoneRecord& zone, int item, int cellSize, ProgressSink* progress) {
    std::optional<ZoneGrid> grid = ComputeChartRaster(zone, item, cellSize, progress);
    if (!grid) {
        return false;
    }
    (item == kItemZoneSpectrum ? zone.grid1 : zone.grid2) = std::move(*grid);
    return true;
}

}  // namespace corvane
