#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/ChartLayout.h"
#include "charts/ChartRaster.h"
#include "charts/ChartSize.h"
#include "contour/SizeLimitException.h"
#include "document/ZoneRecord.h"

namespace corvane {
namespace {

ZoneRecord ZoneWith(std::vector<PointRecord> points, int spacing = 20) {
    ZoneRecord z;
    z.spacingX = z.spacingY = spacing;
    z.points = std::move(points);
    return z;
}

TEST(MeasureChart, SizesAreExactIn64BitsAndRefusedBeyondTheLimits) {
    struct Case {
        const char* name;
        ZoneRecord zone;
        int cellSize, item;
        ChartSizeProblem problem;
        std::int64_t width, height, cols, rows;
        const char* inMessage;
    };
    const Case cases[] = {
        {"a real zone", ZoneWith({{0, 0, -100}, {380, 280, -200}}), 16, 3, ChartSizeProblem::kNone,
         20 * 16, 15 * 16, 20, 15, ""},
        {"cell size 0", ZoneWith({{0, 0, 0}}), 0, 4, ChartSizeProblem::kCellSize, 0, 0, 1, 1,
         "每格0像素"},
        {"cell size beyond the limit", ZoneWith({{0, 0, 0}}), kMaxCellSize + 1, 4,
         ChartSizeProblem::kCellSize, 0, 0, 1, 1, "1001"},
        {"x = 2,000,000,000", ZoneWith({{0, 0, 0}, {2'000'000'000, 20, -300}}), 800, 5,
         ChartSizeProblem::kPosition, 0, 0, 1, 1, "测点2的位置（X=2000000000 cm"},
        {"y = -2,000,000,000", ZoneWith({{0, -2'000'000'000, 0}}), 8, 3,
         ChartSizeProblem::kPosition, 0, 0, 1, 1, "测点1的位置（X=0 cm，Y=-2000000000 cm"},
        // 1,000,000 cm is accepted as a position; at 1 cm spacing and 1000
        // pixels per cell its chart is 10^18 pixels, whose product no 32-bit
        // size could hold.
        {"the largest position and cell", ZoneWith({{1'000'000, 1'000'000, 0}}, 1), 1000, 4,
         ChartSizeProblem::kImage, 1'000'001'000, 1'000'001'000, 1'000'001, 1'000'001,
         "1000001000×1000001000像素"},
        {"1 cm spacing over 90 m", ZoneWith({{0, 0, 0}, {9000, 9000, 0}}, 1), 8, 4,
         ChartSizeProblem::kImage, 72008, 72008, 9001, 9001, "超过100000000像素"},
        // 2001 x 2001 nodes: a 4-pixel image fits, the measuring grid does not.
        {"measuring grid of the contour map", ZoneWith({{0, 0, 0}, {2000, 2000, 0}}, 1), 4, 3,
         ChartSizeProblem::kGrid, 8004, 8004, 2001, 2001, "2001×2001个节点"},
        {"the same zone as a raster", ZoneWith({{0, 0, 0}, {2000, 2000, 0}}, 1), 4, 4,
         ChartSizeProblem::kNone, 8004, 8004, 2001, 2001, ""},
        // Points left of and above the chart lie outside it.
        {"negative positions", ZoneWith({{-400, -200, 0}, {40, 20, 0}}), 8, 4,
         ChartSizeProblem::kNone, 24, 16, 3, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartSize s = MeasureChart(c.zone, c.cellSize, c.item);
        EXPECT_EQ(s.problem, c.problem);
        EXPECT_EQ(s.Ok(), c.problem == ChartSizeProblem::kNone);
        if (c.problem != ChartSizeProblem::kCellSize && c.problem != ChartSizeProblem::kPosition) {
            EXPECT_EQ(s.width, c.width);
            EXPECT_EQ(s.height, c.height);
            EXPECT_EQ(s.cols, c.cols);
            EXPECT_EQ(s.rows, c.rows);
        }
        EXPECT_NE(s.Message().find(c.inMessage), std::string::npos) << s.Message();
        EXPECT_EQ(s.Message().empty(), s.Ok());
        if (s.Ok()) {
            const GridFrame f = BuildChartFrame(c.zone, c.cellSize, c.item);
            EXPECT_EQ(f.width, s.width);
            EXPECT_EQ(f.height, s.height);
            EXPECT_EQ(f.cols, s.cols);
            EXPECT_EQ(f.rows, s.rows);
        } else {
            try {
                BuildChartFrame(c.zone, c.cellSize, c.item);
                ADD_FAILURE() << "not refused";
            } catch (const SizeLimitException& e) {
                EXPECT_EQ(e.what(), s.Message());
            }
        }
    }
}

TEST(ComputeChartRaster, RefusesACraftedZoneBeforeAllocatingAnything) {
    ZoneRecord z = ZoneWith({{0, 0, -100}, {20, 20, -200}, {2'000'000'000, 20, -300}});
    EXPECT_THROW(ComputeChartRaster(z, kItemSimulatedSpectrum, 800), SizeLimitException);
    z.points.back().x = -2'000'000'000;
    EXPECT_THROW(RecomputeChartRaster(z, kItemZoneSpectrum, 8), SizeLimitException);
    EXPECT_TRUE(z.grid1.Empty());
}

}  // namespace
}  // namespace corvane
