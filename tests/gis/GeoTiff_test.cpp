// The GeoTIFF of a chart raster as GDAL's own tools read it back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

#include "CommandOutput.h"
#include "TempDir.h"
#include "charts/ChartRaster.h"
#include "gis/GeoTiffWriter.h"

namespace corvane {
namespace {

// 12 x 8 positions 20 cm apart; the potential rises 15 mV per column and
// 25 mV per row, so a mirrored or shifted raster reads far from the points.
ZoneRecord Tilted() {
    ZoneRecord z;
    for (int iy = 0; iy < 8; ++iy) {
        for (int ix = 0; ix < 12; ++ix) {
            z.points.push_back({ix * 20, iy * 20, -450 + 15 * ix + 25 * iy});
        }
    }
    return z;
}

TEST(GeoTiff, GdalReadsTheSizeGeotransformAndValues) {
    const ZoneRecord zone = Tilted();
    const int cellSize = 8;
    const ChartRasterInput in = PrepareChartRaster(zone, kItemZoneSpectrum, cellSize);
    const std::optional<ZoneGrid> grid = ComputeChartRaster(zone, kItemZoneSpectrum, cellSize);
    ASSERT_TRUE(grid.has_value());
    const RasterGeoreference where = ChartRasterInMetres(zone, in, cellSize, grid->rows);
    const testing::TempDir dir;
    const std::string tif = dir.File("zone.tif");
    std::string error;
    ASSERT_TRUE(WriteGeoTiff(tif, *grid, where, error)) << error;

    const std::string info = testing::CommandOutput("gdalinfo " + tif + " 2>&1");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Size is (\d+), (\d+))"))) << info;
    EXPECT_EQ(std::stoi(m[1]), grid->cols);
    EXPECT_EQ(std::stoi(m[2]), grid->rows);
    const std::string number = R"((-?[0-9.eE+-]+))";
    ASSERT_TRUE(
        std::regex_search(info, m, std::regex(R"(Origin = \()" + number + "," + number + R"(\))")));
    const double dx = 0.2 / cellSize;
    const double originX = std::stod(m[1]);
    EXPECT_NEAR(originX, where.firstX - dx / 2, 1e-9);
    EXPECT_NEAR(std::stod(m[2]), where.topY + dx / 2, 1e-9);
    ASSERT_TRUE(std::regex_search(
        info, m, std::regex(R"(Pixel Size = \()" + number + "," + number + R"(\))")));
    EXPECT_NEAR(std::stod(m[1]), dx, 1e-12);
    EXPECT_NEAR(std::stod(m[2]), -dx, 1e-12);
    EXPECT_NE(info.find("Type=Float32"), std::string::npos);
    EXPECT_NE(info.find("NoData Value=-9999"), std::string::npos);

    // The pixel that holds each sampled measuring position reads the point's
    // own value there (position in metres: x to the right, y upward from the
    // first row at 0 downward over the member).
    for (const PointRecord& p : {zone.points[0], zone.points[13], zone.points[95]}) {
        const double x = p.x / 100.0, y = -p.y / 100.0;
        const int col = static_cast<int>(std::floor((x - originX) / dx));
        const int row = static_cast<int>(std::floor((where.topY + dx / 2 - y) / dx));
        ASSERT_TRUE(col >= 0 && col < grid->cols && row >= 0 && row < grid->rows);
        std::ostringstream cmd;
        cmd << "gdallocationinfo -valonly " << tif << " " << col << " " << row;
        const double value = std::stod(testing::CommandOutput(cmd.str()));
        EXPECT_FLOAT_EQ(static_cast<float>(value), grid->Row(row)[col]);
        EXPECT_NEAR(value, p.potential, 8.0) << p.x << "," << p.y;
    }
}

TEST(GeoTiff, AnUnwritablePathIsReported) {
    ZoneGrid grid;
    grid.cols = grid.rows = 2;
    grid.data = {1, 2, 3, 4};
    std::string error;
    EXPECT_FALSE(WriteGeoTiff("/nonexistent-dir/x.tif", grid, RasterGeoreference{}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace corvane
