#include "charts/ChartModel.h"

#include <utility>

#include "charts/ChartLayout.h"
#include "contour/CContourValues.h"
#include "contour/CScatterSet.h"
#include "contour/RasterGridder.h"
#include "document/ZoneRecord.h"

namespace corvane {
namespace {

int NormalScheme(int scheme) {
    return scheme >= 0 && scheme < kUserSchemeCount ? scheme : kDefaultScheme;
}

void PrepareContour(ChartModel& m, const ZoneRecord& zone) {
    if (m.frame.cols == 1 || m.frame.rows == 1) {
        return;
    }
    auto grid = std::make_shared<CGeoData>();
    if (!grid->Load(m.frame)) {
        m.gridAllocFailed = true;
        return;
    }
    auto contour = std::make_shared<CContour>(grid.get());
    for (float v : zone.contourLevels) {
        contour->levels.AddValue(v);
    }
    if (contour->GetLevelCount() == 0) {
        contour->GenerateDefaultLevels();
    }
    m.levels = contour->levels.Values();
    if (!contour->Generate()) {
        m.contourFailed = true;
        return;
    }
    contour->SetColorScheme(m.scheme, m.reversed ? 1 : 0);
    m.grid = std::move(grid);
    m.contour = std::move(contour);
}

}  // namespace

const std::int32_t* ItemScheme(const ZoneRecord& zone, DisplayItem item) {
    switch (item) {
        case DisplayItem::DataSpectrum:
            return &zone.schemeData;
        case DisplayItem::ContourMap:
            return &zone.schemeContour;
        case DisplayItem::ZoneSpectrum:
            return &zone.schemeZone;
        case DisplayItem::SimulatedSpectrum:
            return &zone.schemeSimulated;
        default:
            return nullptr;
    }
}

std::int32_t* ItemScheme(ZoneRecord& zone, DisplayItem item) {
    return const_cast<std::int32_t*>(ItemScheme(std::as_const(zone), item));
}

int ChartModel::CellAt(IntPoint p) const {
    const std::vector<PointCell>& c = cells();
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (p.x >= c[i].left && p.x < c[i].right && p.y >= c[i].top && p.y < c[i].bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ChartModel PrepareChart(const ZoneRecord& zone, DisplayItem item, int cellSize) {
    ChartModel m;
    m.item = item;
    m.cellSize = cellSize;
    m.range = ValueRangeOf(zone);
    m.spacingX = zone.spacingX;
    m.spacingY = zone.spacingY;
    m.reversed = zone.IsPotentialTest();
    m.frame = BuildChartFrame(zone, cellSize, ItemIndex(item));
    m.extent = {0, 0, m.frame.width, m.frame.height};
    m.stepX = static_cast<float>(cellSize);
    m.stepY = static_cast<float>(cellSize);
    if (m.frame.cols > 1) {
        m.stepX = static_cast<float>(m.extent.Width()) / static_cast<float>(m.frame.cols - 1);
    }
    if (m.frame.rows > 1) {
        m.stepY = static_cast<float>(m.extent.Height()) / static_cast<float>(m.frame.rows - 1);
    }
    const std::int32_t* scheme = ItemScheme(zone, item);
    m.scheme = NormalScheme(scheme != nullptr ? *scheme : kDefaultScheme);
    switch (item) {
        case DisplayItem::ContourMap:
            PrepareContour(m, zone);
            break;
        case DisplayItem::ZoneSpectrum:
        case DisplayItem::SimulatedSpectrum: {
            const int mode = item == DisplayItem::ZoneSpectrum ? zone.modeZone : zone.modeSimulated;
            m.method = mode == 1 ? 1 : 0;
            if (item == DisplayItem::ZoneSpectrum) {
                // Bounds from a file come in any order; the bands need them
                // ascending and distinct.
                CContourValues bounds;
                for (float v : zone.segments) {
                    bounds.AddValue(v);
                }
                m.levels = bounds.Values();
                if (m.levels.empty()) {
                    m.levels = DefaultSegments(zone.testType, m.frame.zmin, m.frame.zmax);
                }
            }
            CScatterSet scatter;
            scatter.Load(m.frame.cells, m.extent.Width(), m.extent.Height());
            m.samples = scatter.Samples();
            break;
        }
        default:
            break;
    }
    return m;
}

bool TakeStoredRaster(ChartModel& m, const ZoneRecord& zone) {
    const ZoneGrid& stored = m.item == DisplayItem::ZoneSpectrum ? zone.grid1 : zone.grid2;
    if (!HasRaster(m.item) || stored.Empty() || stored.cols != m.extent.Width() ||
        stored.rows != m.extent.Height() ||
        stored.data.size() != static_cast<std::size_t>(stored.cols) * stored.rows) {
        return false;
    }
    auto raster = std::make_shared<ZoneGrid>(stored);
    if (raster->aux1 == raster->aux2) {
        raster->aux1 = static_cast<float>(zone.rangeHigh);
        raster->aux2 = static_cast<float>(zone.rangeLow);
    }
    m.raster = std::move(raster);
    return true;
}

std::optional<ZoneGrid> GridChartRaster(const ChartModel& m, ProgressSink* progress) {
    if (!HasRaster(m.item)) {
        return std::nullopt;
    }
    return ComputeRaster(m.samples, m.extent.Width(), m.extent.Height(), m.method, m.range.low,
                         m.range.high, progress);
}

void StoreChartResults(ZoneRecord& zone, const ChartModel& m, bool storeRaster) {
    switch (m.item) {
        case DisplayItem::DataSpectrum:
            zone.schemeData = m.scheme;
            break;
        case DisplayItem::ContourMap:
            zone.schemeContour = m.scheme;
            if (zone.contourLevels.empty() && m.contour) {
                zone.contourLevels = m.levels;
            }
            break;
        case DisplayItem::ZoneSpectrum:
            zone.segments = m.levels;
            zone.schemeZone = m.scheme;
            zone.modeZone = m.method;
            break;
        case DisplayItem::SimulatedSpectrum:
            zone.schemeSimulated = m.scheme;
            zone.modeSimulated = m.method;
            break;
        default:
            break;
    }
    if (storeRaster && HasRaster(m.item) && m.raster) {
        (m.item == DisplayItem::ZoneSpectrum ? zone.grid1 : zone.grid2) = *m.raster;
    }
}

}  // namespace corvane
