#include "charts/ChartReadouts.h"

#include <cmath>

#include "assessment/PointJudgement.h"
#include "charts/ChartModel.h"
#include "contour/CContourObj.h"
#include "document/ProjectHeader.h"
#include "document/ZoneRecord.h"

namespace corvane {
namespace {

int ToCm(int pixel, int spacing, float step) {
    return TruncToInt(static_cast<double>(pixel) * spacing / static_cast<double>(step));
}

bool IsSet(IntPoint p) {
    return p.x >= 0 && p.y >= 0;
}

bool InsideRaster(const ChartModel& m, IntPoint p) {
    return m.raster && IsSet(p) && p.x < m.raster->cols && p.y < m.raster->rows;
}

}  // namespace

void UpdateReadouts(Readouts& r, const ChartModel& m, const ZoneRecord& zone,
                    const ProjectHeader& header, const ChartPointer& p) {
    if (SelectsPoints(m.item)) {
        r = Readouts{};
        if (p.hotCell >= 0 && p.hotCell < zone.PointCount()) {
            const PointRecord& pt = zone.points[static_cast<std::size_t>(p.hotCell)];
            r.cursorX = pt.x;
            r.cursorY = pt.y;
        }
        if (p.selectedCell >= 0 && p.selectedCell < zone.PointCount()) {
            const PointRecord& pt = zone.points[static_cast<std::size_t>(p.selectedCell)];
            r.markerX = pt.x;
            r.markerY = pt.y;
            r.value = pt.potential;
            r.text = JudgementText(header, zone.testType, r.value);
        }
        return;
    }
    const bool contour = m.item == DisplayItem::ContourMap;
    if (contour ? IsSet(p.cursor) : InsideRaster(m, p.cursor)) {
        r.cursorX = ToCm(p.cursor.x, m.spacingX, m.stepX);
        r.cursorY = ToCm(p.cursor.y, m.spacingY, m.stepY);
    }
    if (contour ? IsSet(p.marker) : InsideRaster(m, p.marker)) {
        r.markerX = ToCm(p.marker.x, m.spacingX, m.stepX);
        r.markerY = ToCm(p.marker.y, m.spacingY, m.stepY);
        const float v = contour ? p.markerValue : m.raster->Row(p.marker.y)[p.marker.x];
        r.value = TruncToInt(v);
        r.text = JudgementText(header, zone.testType, r.value);
    }
}

std::string CentimetreText(int value) {
    return value >= 0 ? std::to_string(value) + "cm" : std::string();
}

}  // namespace corvane
