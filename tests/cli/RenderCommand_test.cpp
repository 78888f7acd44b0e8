// corvane-cli render, run as the program: sizes, formats, what it leaves
// alone and its error paths. That its pictures are the window's own is
// checked by the GUI tests.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "CliRunner.h"
#include "document/ProjectFile.h"
#include "platform/FileUtil.h"

namespace corvane {
namespace {

const std::string kDeck = std::string(CORVANE_EXAMPLES_DIR) + "/bridge-deck.xsy";

class RenderCli : public ::testing::Test {
protected:
    std::string Out(const std::string& name) const { return dir.File(name); }
    testing::TempDir dir;
};

TEST_F(RenderCli, PageAndChartSizes) {
    // Zone 2 has 40 x 30 points; the project's display scale is 16 pixels.
    struct Case {
        std::string args;
        int width, height;
    };
    const std::vector<Case> cases = {
        {"--item 4", 1000, 750},
        {"--item 1 --size 640x480", 640, 480},
        {"--item 2 --chart-only", 640, 480},
        {"--item 3 --chart-only --ratio 1", 320, 240},
        {"--item 5 --chart-only --ratio 3 --method kriging", 960, 720},
    };
    for (const Case& c : cases) {
        const std::string out = Out("chart.png");
        const auto r = testing::RunCli("render " + kDeck + " --zone 2 " + c.args + " -o " + out);
        ASSERT_EQ(r.status, 0) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err, "") << c.args;
        const QImage image(QString::fromStdString(out));
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.args;
    }
}

TEST_F(RenderCli, ChartOnlyDrawsTheContourMapOnWhiteAndWritesBmpToo) {
    const std::string png = Out("map.png"), bmp = Out("map.BMP");
    ASSERT_EQ(
        testing::RunCli("render " + kDeck + " --zone 1 --item 3 --chart-only -o " + png).status, 0);
    ASSERT_EQ(
        testing::RunCli("render " + kDeck + " --zone 1 --item 3 --chart-only -o " + bmp).status, 0);
    const QImage a(QString::fromStdString(png));
    const QImage b(QString::fromStdString(bmp), "BMP");
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(a.pixel(0, 0), qRgb(255, 255, 255));
    int coloured = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            coloured += a.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    EXPECT_GT(coloured, 200);  // the isolines
}

TEST_F(RenderCli, TheProjectIsLeftAsItWas) {
    std::vector<std::uint8_t> before, after;
    ASSERT_TRUE(ReadWholeFile(kDeck, before));
    ASSERT_EQ(testing::RunCli("render " + kDeck + " --zone 1 --item 4 -o " + Out("z.png")).status,
              0);
    ASSERT_TRUE(ReadWholeFile(kDeck, after));
    EXPECT_EQ(before, after);
}

TEST_F(RenderCli, AZoneTooLargeToDrawIsRefusedBeforeAnythingIsAllocated) {
    Project p;
    p.zones.emplace_back();
    p.zones[0].points = {{0, 0, -200}, {2'000'000'000, 20, -300}};
    const std::string far = Out("far.xsy");
    ASSERT_TRUE(SaveProjectFile(far, p).ok);
    p.zones[0].points = {{0, 0, -200}, {20, 20, -300}};
    p.zones[0].modeSimulated = 1;
    p.zones[0].points.resize(17000, {40, 40, -250});
    for (std::size_t k = 0; k < p.zones[0].points.size(); ++k) {
        p.zones[0].points[k] = {static_cast<int>(k % 130) * 20, static_cast<int>(k / 130) * 20,
                                -300};
    }
    const std::string many = Out("many.xsy");
    ASSERT_TRUE(SaveProjectFile(many, p).ok);
    for (const std::string& args :
         {"render " + far + " --zone 1 --item 0 -o " + Out("a.png"),
          "render " + many + " --zone 1 --item 5 --ratio 1 -o " + Out("b.png")}) {
        const auto r = testing::RunCli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("corvane-cli render: zone 1: "), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(RenderCli, BadArgumentsAndBadInput) {
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    const std::string out = " -o " + Out("x.png");
    const std::vector<Case> cases = {
        {kDeck + " --zone 1 --item 6" + out, 1, "--item needs a whole number in 0..5"},
        {kDeck + " --zone 1 --item 2 --ratio 11" + out, 1, "--ratio needs a whole number in 1..10"},
        {kDeck + " --zone 1 --item 2 --scheme 8" + out, 1, "--scheme needs a whole number in 0..7"},
        {kDeck + " --zone one --item 2" + out, 1, "--zone needs a whole number"},
        {kDeck + " --zone 1 --item 2 --size 10x" + out, 1, "--size"},
        {kDeck + " --zone 1 --item 2 -o " + Out("x.jpg"), 1, "usage"},
        {kDeck + " --zone 1 --item 5 --method spline" + out, 1, "usage"},
        {kDeck + " --zone 9 --item 2" + out, 2, "no zone 9: the project has 5 zones"},
        {kDeck + " --zone 4 --item 2 --chart-only" + out, 2, "zone 4 has no points"},
        {Out("missing.xsy") + " --zone 1 --item 2" + out, 2, "cannot open"},
        {kDeck + " --zone 1 --item 2 -o " + Out("no-dir/x.png"), 2, "cannot write"},
    };
    for (const Case& c : cases) {
        const auto r = testing::RunCli("render " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(Out("x.png")));
}

}  // namespace
}  // namespace corvane
