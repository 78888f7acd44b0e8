// corvane-cli grid and contour, run as the program: outputs checked against
// an independent evaluation of the formulas, and the error paths.
#include <gtest/gtest.h>

#include "CliRunner.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
    // Zone 1: 20 x 15 points at 20 cm, so 0..3.8 m by 0..2.8 m.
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
        EXPECT_GE(y, 0.0);
        EXPECT_LE(y, 2.8 + 1e-9);
        ++coordinates;
        pos += 3;
    }
    EXPECT_GT(coordinates, 10);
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

}  // namespace
}  // namespace corvane
