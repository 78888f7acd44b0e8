// corvane-cli grid -o OUT.tif: the same raster and frame as the ESRI grid,
// as GDAL reads it back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "CommandOutput.h"

namespace corvane {
namespace {

const std::string kDeck = std::string(CORVANE_EXAMPLES_DIR) + "/bridge-deck.xsy";

TEST(GeoTiffGrid, MatchesTheEsriGridInSizeFrameAndValues) {
    const testing::TempDir dir;
    for (const char* units : {"m", "px"}) {
        SCOPED_TRACE(units);
        const std::string args = "grid " + kDeck + " --zone 5 --item 4 --scale 1 --units " + units;
        const std::string asc = dir.File("z.asc"), tif = dir.File("z.TIF");
        ASSERT_EQ(testing::RunCli(args + " -o " + asc).status, 0);
        const auto r = testing::RunCli(args + " -o " + tif);
        ASSERT_EQ(r.status, 0) << r.err;

        std::ifstream in(asc);
        std::string key;
        int cols = 0, rows = 0;
        double x = 0, y = 0, cell = 0, nodata = 0;
        in >> key >> cols >> key >> rows >> key >> x >> key >> y >> key >> cell >> key >> nodata;
        const bool corner = std::string(units) == "px";
        std::vector<double> values(static_cast<std::size_t>(cols) * rows);
        for (double& v : values) {
            in >> v;
        }
        ASSERT_TRUE(in) << "short ESRI grid";

        const std::string info = testing::CommandOutput("gdalinfo " + tif);
        EXPECT_NE(info.find("Size is " + std::to_string(cols) + ", " + std::to_string(rows)),
                  std::string::npos)
            << info;
        std::smatch m;
        const std::string number = R"((-?[0-9.eE+-]+))";
        ASSERT_TRUE(std::regex_search(
            info, m, std::regex(R"(Origin = \()" + number + "," + number + R"(\))")));
        // The ESRI header gives the lower-left cell's centre (metres) or
        // corner (pixels); the GeoTIFF the upper-left corner.
        const double half = corner ? 0.0 : cell / 2;
        EXPECT_NEAR(std::stod(m[1]), x - half, 1e-6);
        EXPECT_NEAR(std::stod(m[2]), y - half + rows * cell, 1e-6);
        for (const auto& [col, row] : {std::pair{0, 0}, {cols - 1, 0}, {cols / 2, rows - 1}}) {
            const double v =
                std::stod(testing::CommandOutput("gdallocationinfo -valonly " + tif + " " +
                                                 std::to_string(col) + " " + std::to_string(row)));
            EXPECT_NEAR(v, values[static_cast<std::size_t>(row) * cols + col], 1e-4);
        }
    }
}

}  // namespace
}  // namespace corvane
