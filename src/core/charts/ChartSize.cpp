#include "charts/ChartSize.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "contour/SizeLimitException.h"
#include "document/ZoneRecord.h"

namespace corvane {

std::string ChartSize::Message() const {
    char text[256] = "";
    switch (problem) {
        case ChartSizeProblem::kNone:
            break;
        case ChartSizeProblem::kCellSize:
            std::snprintf(text, sizeof text, "显示比例超出范围：每格%d像素（可用1～%d像素）！",
                          cellSize, kMaxCellSize);
            break;
        case ChartSizeProblem::kPosition:
            std::snprintf(text, sizeof text,
                          "测点%d的位置（X=%lld cm，Y=%lld cm）超出±%lld cm的范围，无法绘图！",
                          point + 1, static_cast<long long>(pointX), static_cast<long long>(pointY),
                          static_cast<long long>(kMaxPositionCm));
            break;
        case ChartSizeProblem::kImage:
            std::snprintf(text, sizeof text,
                          "图形过大：%lld×%lld像素，超过%lld像素的上限，无法绘图！",
                          static_cast<long long>(width), static_cast<long long>(height),
                          static_cast<long long>(kMaxImagePixels));
            break;
        case ChartSizeProblem::kGrid:
            std::snprintf(text, sizeof text,
                          "测区网格过大：%lld×%lld个节点，超过%lld个节点的上限，无法绘制等值线图！",
                          static_cast<long long>(cols), static_cast<long long>(rows),
                          static_cast<long long>(kMaxGridNodes));
            break;
    }
    return text;
}

ChartSize MeasureChart(const ZoneRecord& zone, int cellSize, int item) {
    ChartSize s;
    s.cellSize = cellSize;
    if (cellSize < 1 || cellSize > kMaxCellSize) {
        s.problem = ChartSizeProblem::kCellSize;
        return s;
    }
    const std::int64_t sx = std::max(zone.spacingX, 1);
    const std::int64_t sy = std::max(zone.spacingY, 1);
    std::int64_t maxIx = 0;
    std::int64_t maxIy = 0;
    for (std::size_t k = 0; k < zone.points.size(); ++k) {
        const PointRecord& p = zone.points[k];
        if (std::llabs(p.x) > kMaxPositionCm || std::llabs(p.y) > kMaxPositionCm) {
            s.problem = ChartSizeProblem::kPosition;
            s.point = static_cast<int>(k);
            s.pointX = p.x;
            s.pointY = p.y;
            return s;
        }
        const std::int64_t ix = p.x / sx;
        const std::int64_t iy = p.y / sy;
        maxIx = std::max(maxIx, ix);
        maxIy = std::max(maxIy, iy);
        s.width = std::max(s.width, (ix + 1) * cellSize);
        s.height = std::max(s.height, (iy + 1) * cellSize);
    }
    s.cols = maxIx + 1;
    s.rows = maxIy + 1;
    if (!ImageWithinLimit(s.width, s.height)) {
        s.problem = ChartSizeProblem::kImage;
    } else if (item == kItemContourMap && s.cols * s.rows > kMaxGridNodes) {
        s.problem = ChartSizeProblem::kGrid;
    }
    return s;
}

void CheckChartSize(const ZoneRecord& zone, int cellSize, int item) {
    const ChartSize s = MeasureChart(zone, cellSize, item);
    if (!s.Ok()) {
        throw SizeLimitException(s.Message());
    }
}

}  // namespace corvane
