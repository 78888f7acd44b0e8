// corvane-cli grid and contour, run as the program: outputs checked against
// an independent evaluation of the formulas, and the error paths.
#include <gtest/gtest.h>

#include "CliRunner.h"
#include "IsolineCheck.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "document/ProjectFile.h"
#include "platform/FileUtil.h"
#include "reference/ReferenceGridding.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

const std::string kDeck = std::string(CORVANE_EXAMPLES_DIR) + "/bridge-deck.xsy";

using testing::CliRun;

CliRun RunCli(const std::string& args) {
    return testing::RunCli(args);
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("corvane-cli-grid-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Out(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

struct Asc {
    std::vector<std::string> header;
    int cols = 0, rows = 0;
    double xll = 0, yll = 0, cellsize = 0;
    std::vector<double> values;
};

Asc ReadAsc(const std::string& path) {
    Asc a;
    std::ifstream in(path);
    std::string key, value;
    for (int k = 0; k < 6; ++k) {
        in >> key >> value;
        a.header.push_back(key + " " + value);
        if (key == "ncols")
            a.cols = std::stoi(value);
        if (key == "nrows")
            a.rows = std::stoi(value);
        if (key == "xllcenter")
            a.xll = std::stod(value);
        if (key == "yllcenter")
            a.yll = std::stod(value);
        if (key == "cellsize")
            a.cellsize = std::stod(value);
        if (key == "dx") {
            in >> key >> value;  // dy follows dx
            a.header.push_back(key + " " + value);
        }
    }
    double v;
    while (in >> v) {
        a.values.push_back(v);
    }
    return a;
}

// The samples of a zone computed here from the layout rules (cell centre,
// snapped minimum, a quarter of the frame), independently of the program.
std::vector<SamplePoint> ZoneSamples(const ZoneRecord& z, int cell, int& width, int& height) {
    std::vector<SamplePoint> s;
    width = height = 0;
    double xmin = 1e300, ymin = 1e300;
    for (const PointRecord& p : z.points) {
        const int ix = p.x / z.spacingX, iy = p.y / z.spacingY;
        width = std::max(width, (ix + 1) * cell);
        height = std::max(height, (iy + 1) * cell);
        s.push_back(
            {ix * cell + cell / 2.0, iy * cell + cell / 2.0, static_cast<double>(p.potential)});
        xmin = std::min(xmin, s.back().x);
        ymin = std::min(ymin, s.back().y);
    }
    const double quarter = std::max(width, height) / 4.0;
    for (SamplePoint& p : s) {
        p.x -= std::floor(xmin) + quarter;
        p.y -= std::floor(ymin) + quarter;
    }
    return s;
}

TEST_F(CliTest, GridAgreesWithAnIndependentEvaluationAtSampledPixels) {
    Project project;
    ASSERT_EQ(LoadProjectFile(kDeck, project), LoadStatus::Ok);
    struct Case {
        int zone;
        const char* extra;
        int method;
    };
    for (const Case c :
         {Case{1, "--item 4", 0}, Case{5, "--item 5 --method kriging --scale 1", 1}}) {
        const std::string out = Out("zone.asc");
        const CliRun r = RunCli("grid " + kDeck + " --zone " + std::to_string(c.zone) + " " +
                                c.extra + " -o " + out);
        ASSERT_EQ(r.status, 0) << r.err;
        const Asc a = ReadAsc(out);
        const ZoneRecord& z = project.zones[static_cast<std::size_t>(c.zone - 1)];
        const int cell = c.method == 1 ? 8 : project.header.displayScale[4];
        int w = 0, h = 0;
        const auto s = ZoneSamples(z, cell, w, h);
        ASSERT_EQ(a.cols, w);
        ASSERT_EQ(a.rows, h);
        ASSERT_EQ(a.values.size(), static_cast<std::size_t>(w) * h);
        EXPECT_EQ(a.header[2], "xllcorner 0");
        EXPECT_EQ(a.header[4], "cellsize 1");
        EXPECT_EQ(a.header[5], "NODATA_value -9999");
        const int q = (std::max(w, h) / 2) / 2;
        std::optional<reference::Kriging> kriging;
        if (c.method == 1) {
            kriging.emplace(s);
        }
        for (int row = 0; row < h; row += 13) {
            for (int col = 0; col < w; col += 11) {
                const double want = c.method == 1 ? kriging->At(col - q, row - q)
                                                  : reference::Idw(col - q, row - q, s);
                EXPECT_NEAR(a.values[static_cast<std::size_t>(row) * w + col], want, 1e-4)
                    << c.zone << " " << row << "," << col;
            }
        }
    }
}

TEST_F(CliTest, GridInMetresGivesTheCellSizeOnTheMember) {
    const std::string out = Out("m.asc");
    ASSERT_EQ(RunCli("grid " + kDeck + " --zone 3 --item 5 --scale 2 --units m -o " + out).status,
              0);
    const Asc a = ReadAsc(out);
    EXPECT_EQ(a.header[4], "cellsize 0.015625");  // 25 cm per 16-pixel cell
}

// The files under tests/fixtures/cli-output were written by the writers as
// first released (make-cli-output.sh there has the commands); faster writers
// must still produce the same bytes.
TEST_F(CliTest, OutputsAreByteForByteTheReleasedFiles) {
    const std::string beam = std::string(CORVANE_EXAMPLES_DIR) + "/small-beam.xsy";
    const std::string expected = std::string(CORVANE_FIXTURES_DIR) + "/cli-output/";
    const std::string levels = " --levels -350,-300,-250,-225,-210";
    const std::pair<const char*, std::string> cases[] = {
        {"grid-px.asc", "grid " + beam + " --zone 2 --item 4 --method idw --scale 1"},
        {"grid-m.asc", "grid " + beam + " --zone 2 --item 5 --method idw --scale 1 --units m"},
        {"contour-px.geojson", "contour " + beam + " --zone 1 --scale 1" + levels},
        {"contour-m.geojson", "contour " + beam + " --zone 1 --scale 1 --units m" + levels},
        {"contour-empty.geojson", "contour " + beam + " --zone 1 --scale 1 --levels 500"},
    };
    for (const auto& [file, command] : cases) {
        const std::string out = Out(file);
        const CliRun r = RunCli(command + " -o " + out);
        ASSERT_EQ(r.status, 0) << file << ": " << r.err;
        const std::string want = testing::ReadText(expected + file);
        ASSERT_FALSE(want.empty()) << file;
        EXPECT_EQ(testing::ReadText(out), want) << file;
    }
}

TEST_F(CliTest, ContourWritesEveryTracedLineWithItsLevel) {
    const std::string out = Out("c.geojson");
    const CliRun r = RunCli("contour " + kDeck + " --zone 1 --levels -300,-200 -o " + out);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    EXPECT_EQ(text.rfind("{\"type\":\"FeatureCollection\",\"features\":[", 0), 0u);
    EXPECT_NE(text.find("\"level\":-300,"), std::string::npos);
    EXPECT_NE(text.find("\"level\":-200,"), std::string::npos);
    EXPECT_EQ(text.find("\"level\":-400,"), std::string::npos);
    // The -300 lines all come before the -200 lines.
    EXPECT_LT(text.rfind("\"level\":-300,"), text.find("\"level\":-200,"));
}

TEST_F(CliTest, ContourInMetresLiesOnTheMember) {
    // Zone 1: 20 x 15 points at 20 cm, so 0..3.8 m by 0..-2.8 m (y upward,
    // the first row of points at y = 0).
    const std::string out = Out("m.geojson");
    ASSERT_EQ(RunCli("contour " + kDeck + " --zone 1 --units m -o " + out).status, 0);
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::size_t pos = 0;
    int coordinates = 0;
    while ((pos = text.find("],[", pos)) != std::string::npos) {
        const std::size_t open = text.rfind('[', pos);
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(text.c_str() + open, "[%lf,%lf]", &x, &y), 2);
        EXPECT_GE(x, 0.0);
        EXPECT_LE(x, 3.8 + 1e-9);
        EXPECT_LE(y, 0.0);
        EXPECT_GE(y, -2.8 - 1e-9);
        ++coordinates;
        pos += 3;
    }
    EXPECT_GT(coordinates, 10);
}

// The coordinates of every line of `level` in a GeoJSON file, in order.
std::vector<std::vector<std::pair<double, double>>> LinesOf(const std::string& path, float level) {
    const std::string text = testing::ReadText(path);
    const std::string tag = "\"level\":" + std::to_string(static_cast<int>(level)) + ",";
    std::vector<std::vector<std::pair<double, double>>> lines;
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        std::size_t p = text.find("\"coordinates\":[", at) + 15;
        auto& line = lines.emplace_back();
        double x = 0, y = 0;
        int used = 0;
        while (std::sscanf(text.c_str() + p, "[%lf,%lf]%n", &x, &y, &used) == 2) {
            line.emplace_back(x, y);
            p += static_cast<std::size_t>(used) + 1;  // past the comma or the closing bracket
        }
    }
    return lines;
}

TEST_F(CliTest, EveryVertexOfTheSampleIsolinesLiesWhereTheValuesSay) {
    Project project;
    ASSERT_EQ(LoadProjectFile(kDeck, project), LoadStatus::Ok);
    for (int zone : {1, 2}) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        const ZoneRecord& z = project.zones[static_cast<std::size_t>(zone - 1)];
        // The measuring grid, row 0 holding the last row of points.
        int cols = 0, rows = 0;
        for (const PointRecord& p : z.points) {
            cols = std::max(cols, p.x / z.spacingX + 1);
            rows = std::max(rows, p.y / z.spacingY + 1);
        }
        std::vector<std::vector<float>> h(static_cast<std::size_t>(rows),
                                          std::vector<float>(static_cast<std::size_t>(cols)));
        for (const PointRecord& p : z.points) {
            h[static_cast<std::size_t>(rows - 1 - p.y / z.spacingY)]
             [static_cast<std::size_t>(p.x / z.spacingX)] = static_cast<float>(p.potential);
        }
        const std::string out = Out("deck.geojson");
        ASSERT_EQ(
            RunCli("contour " + kDeck + " --zone " + std::to_string(zone) + " --units m -o " + out)
                .status,
            0);
        int vertices = 0;
        for (float level : {-400.0f, -350.0f, -300.0f, -250.0f, -200.0f, -100.0f}) {
            const auto lines = LinesOf(out, level);
            for (const auto& line : lines) {
                std::vector<testing::Vertex> v;
                for (const auto& [x, y] : line) {
                    v.emplace_back(x * 100.0 / z.spacingX, rows - 1 + y * 100.0 / z.spacingY);
                }
                // Coordinates in metres carry six decimals: 5e-6 of a 20 cm step.
                EXPECT_EQ(testing::CheckIsoline(h, level, v, 1e-4), "") << "level " << level;
                vertices += static_cast<int>(v.size());
            }
            if (zone == 1 && level == -300.0f) {
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_EQ(lines[0].front(), lines[0].back());  // one closed ring
            }
        }
        EXPECT_GT(vertices, 50);
    }
}

TEST_F(CliTest, InMetresTheRasterAndTheIsolinesLieOnEachOther) {
    // A zone whose potential rises 15 mV per column and 25 mV per row, so a
    // line mirrored or shifted by a row lands on values far from its level.
    Project project;
    project.zones.emplace_back();
    for (int iy = 0; iy < 8; ++iy) {
        for (int ix = 0; ix < 12; ++ix) {
            project.zones[0].points.push_back({ix * 20, iy * 20, -450 + 15 * ix + 25 * iy});
        }
    }
    const std::string path = Out("tilted.xsy");
    ASSERT_TRUE(SaveProjectFile(path, project).ok);
    const std::pair<std::string, int> zones[] = {{path, 1}, {kDeck, 1}, {kDeck, 2}};
    for (const auto& [source, zone] : zones) {
        const std::string args = source + " --zone " + std::to_string(zone) + " --units m";
        ASSERT_EQ(RunCli("grid " + args + " --item 4 -o " + Out("r.asc")).status, 0);
        ASSERT_EQ(RunCli("contour " + args + " --levels -300 -o " + Out("c.geojson")).status, 0);
        const Asc a = ReadAsc(Out("r.asc"));
        const double topY = a.yll + (a.rows - 1) * a.cellsize;
        const auto lines = LinesOf(Out("c.geojson"), -300.0f);
        ASSERT_FALSE(lines.empty());
        for (const auto& line : lines) {
            for (const auto& [x, y] : line) {
                EXPECT_LE(y, 0.0);
                const int col = static_cast<int>(std::floor((x - a.xll) / a.cellsize + 0.5));
                const int row = static_cast<int>(std::floor((topY - y) / a.cellsize + 0.5));
                ASSERT_TRUE(col >= 0 && col < a.cols && row >= 0 && row < a.rows) << x << "," << y;
                const double v = a.values[static_cast<std::size_t>(row) * a.cols + col];
                EXPECT_NEAR(v, -300.0, 25.0)
                    << source << " zone " << zone << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(CliTest, BadInputFailsWithStatus2AndNoFile) {
    Project single;
    single.zones.emplace_back();
    for (int c = 0; c < 5; ++c) {
        single.zones[0].points.push_back({c * 20, 40, -200 - c * 10});
    }
    const std::string singlePath = Out("single.xsy");
    ASSERT_TRUE(SaveProjectFile(singlePath, single).ok);
    const std::string garbage = Out("garbage.xsy");
    std::ofstream(garbage) << "not a project";

    const std::string out = Out("never.out");
    struct Case {
        std::string args;
        int status;
    };
    const Case cases[] = {
        {"contour " + Out("missing.xsy") + " --zone 1 -o " + out, 2},
        {"grid " + garbage + " --zone 1 --item 4 -o " + out, 2},
        {"grid " + kDeck + " --zone 9 --item 4 -o " + out, 2},
        {"contour " + kDeck + " --zone 4 -o " + out, 2},  // no points
        {"grid " + kDeck + " --zone 4 --item 5 -o " + out, 2},
        {"contour " + singlePath + " --zone 1 -o " + out, 2},
        {"grid " + kDeck + " --zone 1 --item 3 -o " + out, 1},
        {"grid " + kDeck + " --zone 1 --item 4 --method spline -o " + out, 1},
        {"contour " + kDeck + " --zone 1 --levels a,b -o " + out, 1},
        {"contour " + kDeck + " --zone 1", 1},
    };
    for (const Case& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_FALSE(r.err.empty()) << c.args;
        EXPECT_FALSE(fs::exists(out)) << c.args;
    }
}

TEST_F(CliTest, CraftedSizesAreRefusedWithOneLineAndStatus2) {
    auto save = [&](const std::string& name, const std::vector<PointRecord>& points, int spacing) {
        Project p;
        p.zones.emplace_back();
        p.zones[0].spacingX = p.zones[0].spacingY = spacing;
        p.zones[0].points = points;
        const std::string path = Out(name);
        EXPECT_TRUE(SaveProjectFile(path, p).ok);
        return path;
    };
    std::vector<PointRecord> square;
    for (int k = 0; k < 16; ++k) {
        square.push_back({k % 4 * 20, k / 4 * 20, -200 - 10 * k});
    }
    std::vector<PointRecord> far = square, farLeft = square, wide = square, many;
    far.push_back({2'000'000'000, 20, -300});
    farLeft.push_back({-2'000'000'000, 20, -300});
    wide.push_back({9000, 9000, -300});  // 90 m at 1 cm spacing
    for (int k = 0; k < 20000; ++k) {
        many.push_back({k % 200 * 20, k / 200 * 20, -400 + k % 173});
    }
    const std::string farPath = save("far.xsy", far, 20);
    const std::string farLeftPath = save("far-left.xsy", farLeft, 20);
    const std::string widePath = save("wide.xsy", wide, 1);
    const std::string manyPath = save("many.xsy", many, 20);
    const std::string out = Out("never.out");
    struct Case {
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"grid " + farPath + " --zone 1 --item 5 --scale 100", "X=2000000000 cm"},
        {"contour " + farPath + " --zone 1", "X=2000000000 cm"},
        {"grid " + farLeftPath + " --zone 1 --item 5", "X=-2000000000 cm"},
        {"contour " + farLeftPath + " --zone 1 --scale 10", "X=-2000000000 cm"},
        {"grid " + widePath + " --zone 1 --item 4 --scale 1", "72008×72008像素"},
        {"contour " + widePath + " --zone 1 --scale 1", "72008×72008像素"},
        {"grid " + manyPath + " --zone 1 --item 5 --method kriging --scale 1", "20000个测点"},
    };
    for (const Case& c : cases) {
        const CliRun r = RunCli(c.args + " -o " + out);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err.find("zone 1: "), r.err.find(": ") + 2) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(out)) << c.args;
    }
}

}  // namespace
}  // namespace corvane
