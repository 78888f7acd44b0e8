#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "charts/ChartLayout.h"
#include "contour/CColorLookUpTable.h"
#include "contour/CContour.h"
#include "contour/CContourValues.h"
#include "contour/ColorSchemes.h"
#include "document/ZoneRecord.h"
#include "platform/Progress.h"
#include "reference/ReferenceColours.h"

namespace corvane {
namespace {

// Records the drawing; at 100 dpi a logical unit is one pixel, y negated.
class RecordingCanvas : public ContourCanvas {
public:
    struct Op {
        char kind;  // 'P' pen, 'M' move, 'L' line, 'R' restore
        int x, y;
        COLORREF color;
    };
    IntRect DeviceToLogical(const IntRect& d) const override {
        return LoEnglishFromDevice(d, 100, 100);
    }
    void SetPen(COLORREF c) override { ops.push_back({'P', 0, 0, c}); }
    void RestorePen() override { ops.push_back({'R', 0, 0, 0}); }
    void MoveTo(int x, int y) override { ops.push_back({'M', x, y, 0}); }
    void LineTo(int x, int y) override { ops.push_back({'L', x, y, 0}); }
    std::vector<Op> ops;
};

GridFrame RampFrame(int testType) {
    // Four columns of points rising left to right, three rows.
    ZoneRecord z;
    z.testType = testType;
    const int v[4] = {-380, -250, -120, -10};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            z.points.push_back({c * 20, r * 20, v[c]});
        }
    }
    std::vector<PointCell> cells = BuildPointCells(z, 16);
    return ComputeGridFrame(cells, 64, 48, &z);
}

TEST(CContourValues, KeepsLevelsAscendingAndUnique) {
    CContourValues v;
    for (float x : {-200.0f, -400.0f, -300.0f, -300.0f, -250.0f}) {
        v.AddValue(x);
    }
    EXPECT_EQ(v.Values(), (std::vector<float>{-400, -300, -250, -200}));
    v.RemoveAt(1);
    v.RemoveAt(9);
    EXPECT_EQ(v.Values(), (std::vector<float>{-400, -250, -200}));
    EXPECT_EQ(v.GetValue(2), -200.0f);
    EXPECT_EQ(v.GetValue(3), 0.0f);
}

TEST(SteppedLevels, StepsWhileNotAboveTheHighEnd) {
    EXPECT_EQ(SteppedLevels(-400, 0, 100), (std::vector<float>{-400, -300, -200, -100, 0}));
    EXPECT_EQ(SteppedLevels(0, 250, 100), (std::vector<float>{0, 100, 200}));
    EXPECT_EQ(SteppedLevels(7, 7, 100), (std::vector<float>{7}));
    // A step lost in the float's precision ends instead of looping forever.
    EXPECT_EQ(SteppedLevels(3e9f, 4e9f, 100).size(), 1u);
}

TEST(CContour, DefaultLevelsFollowTheTestType) {
    for (int type : {0, 1}) {
        CGeoData g;
        ASSERT_TRUE(g.Load(RampFrame(type)));
        CContour c(&g);
        c.GenerateDefaultLevels();
        EXPECT_EQ(c.levels.Values(), type == 0 ? (std::vector<float>{-400, -300, -200, -100, 0})
                                               : (std::vector<float>{0, 100, 200}));
    }
}

TEST(CContour, AnEmptyValueRangeGivesTheSingleLevelZmin) {
    ZoneRecord z;
    z.points = {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}, {20, 20, 0}};
    CGeoData g;
    ASSERT_TRUE(g.Load(ComputeGridFrame(BuildPointCells(z, 16), 32, 32, nullptr)));
    CContour c(&g);
    c.GenerateDefaultLevels();
    EXPECT_EQ(c.levels.Values(), (std::vector<float>{0}));
    ASSERT_TRUE(c.Generate());
    ASSERT_EQ(c.Lines().size(), 1u);
    EXPECT_TRUE(c.Lines()[0].empty());  // a flat grid has no crossing
}

TEST(CContour, GeneratesEveryLevelAndKeepsLinesWithoutLevels) {
    CGeoData g;
    ASSERT_TRUE(g.Load(RampFrame(0)));
    CContour c(&g);
    c.Generate();
    EXPECT_TRUE(c.Lines().empty());
    c.GenerateDefaultLevels();
    ASSERT_TRUE(c.Generate());
    ASSERT_EQ(c.Lines().size(), 5u);
    // -400 and 0 lie outside the data; the three others cross it once.
    EXPECT_TRUE(c.Lines()[0].empty());
    EXPECT_EQ(c.Lines()[1].size(), 1u);
    EXPECT_EQ(c.Lines()[2].size(), 1u);
    EXPECT_EQ(c.Lines()[3].size(), 1u);
    EXPECT_TRUE(c.Lines()[4].empty());
    EXPECT_EQ(c.objectsStale, 1);
}

class CancelAfterFirst : public ProgressSink {
public:
    void SetProgress(int percent) override { reports.push_back(percent); }
    bool IsCancelled() const override { return !reports.empty(); }
    std::vector<int> reports;
};

TEST(CContour, GenerateReportsPerLevelAndStopsOnCancel) {
    CGeoData g;
    ASSERT_TRUE(g.Load(RampFrame(0)));
    CContour c(&g);
    c.GenerateDefaultLevels();
    CancelAfterFirst cancel;
    EXPECT_FALSE(c.Generate(&cancel));
    EXPECT_EQ(cancel.reports, (std::vector<int>{20}));
    EXPECT_EQ(c.Lines().size(), 1u);
    EXPECT_EQ(c.objectsStale, 1);
}

TEST(CContour, DrawStretchesTheMapAndColoursEachLevel) {
    CGeoData g;
    ASSERT_TRUE(g.Load(RampFrame(0)));
    CContour c(&g);
    c.GenerateDefaultLevels();
    c.Generate();
    c.SetColorScheme(6, 1);
    RecordingCanvas canvas;
    const IntRect rect{0, 0, 200, 100};  // another aspect than the 48 x 32 data
    c.Draw(canvas, rect);
    EXPECT_EQ(c.objectsStale, 0);
    CContourDrawer* d = c.Drawer();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->scaleX, 48.0f / 200.0f);
    EXPECT_FLOAT_EQ(d->scaleY, 32.0f / 100.0f);
    EXPECT_EQ(d->Objects().size(), 3u);
    // Each line: pen, move to the bottom of the map (y = -100), line to the top (y = 0).
    int pens = 0;
    for (const auto& op : canvas.ops) {
        if (op.kind == 'P') {
            ++pens;
        }
        if (op.kind == 'M') {
            EXPECT_EQ(op.y, -100);
        }
    }
    EXPECT_EQ(pens, 3);
    // The reversed scheme 6 runs from red at -400 to green at 0.
    EXPECT_EQ(d->colorTable.GetColor(-400), MakeRgb(255, 0, 0));
    EXPECT_EQ(d->colorTable.GetColor(0), MakeRgb(0, 255, 0));
    EXPECT_EQ(d->colorTable.GetColor(50), MakeRgb(0, 255, 0));
}

TEST(CContour, NearestSearchIsOffWhileThePickPointIsNegative) {
    CGeoData g;
    ASSERT_TRUE(g.Load(RampFrame(0)));
    CContour c(&g);
    c.GenerateDefaultLevels();
    c.Generate();
    RecordingCanvas canvas;
    c.pickPoint = {-1, -50};
    c.nearestPoint = {7, 7};
    c.nearestDistance = 99;
    c.Draw(canvas, {0, 0, 200, 100});
    EXPECT_EQ(c.nearestPoint, (IntPoint{7, 7}));
    EXPECT_EQ(c.nearestDistance, 99);

    c.pickPoint = {100, -50};
    c.nearestPoint = {-1, -1};
    c.nearestDistance = -1;
    c.Draw(canvas, {0, 0, 200, 100});
    EXPECT_GE(c.nearestDistance, 0);
    EXPECT_EQ(c.nearestLevel, -200.0f);  // the middle line runs through the centre
}

TEST(CContour, LinesReachEveryEdgeOfTheirRectangleOnA96DpiScreen) {
    // Isolines across the whole width, drawn on a screen where a logical
    // unit is 0.96 pixels: they end at the rectangle's right edge.
    class ScreenCanvas : public RecordingCanvas {
        IntRect DeviceToLogical(const IntRect& d) const override {
            return LoEnglishFromDevice(d, 96, 96);
        }
    };
    ZoneRecord z;
    for (int r = 0; r < 30; ++r) {
        for (int col = 0; col < 40; ++col) {
            z.points.push_back({col * 20, r * 20, -10 * r});
        }
    }
    CGeoData g;
    ASSERT_TRUE(g.Load(ComputeGridFrame(BuildPointCells(z, 16), 640, 480, &z)));
    CContour c(&g);
    c.levels.AddValue(-155.0f);
    ASSERT_TRUE(c.Generate());
    ScreenCanvas canvas;
    c.Draw(canvas, {0, 0, 640, 480});
    int left = 1 << 30, right = -(1 << 30);
    for (const auto& op : canvas.ops) {
        if (op.kind == 'M' || op.kind == 'L') {
            left = std::min(left, op.x);
            right = std::max(right, op.x);
        }
    }
    EXPECT_EQ(left, 0);
    EXPECT_GE(right, 666);  // 640 pixels are 666.7 logical units
}

TEST(CContourObj, NearestPointUpdateCases) {
    struct Case {
        IntPoint p1, p2, pick;
        IntPoint point;
        int distance;
    };
    const Case cases[] = {
        {{0, 0}, {0, 10}, {3, 4}, {0, 4}, 3},     // vertical segment, foot inside
        {{0, 0}, {10, 0}, {4, -5}, {4, 0}, 5},    // horizontal segment
        {{0, 0}, {10, 10}, {0, 10}, {5, 5}, 7},   // oblique: projection, sqrt(50) -> 7
        {{0, 0}, {10, 0}, {20, 1}, {10, 0}, 10},  // beyond the end: the nearer end point
        {{5, 0}, {15, 0}, {2, 4}, {5, 0}, 5},
    };
    for (const Case& c : cases) {
        ContourCurve curve;
        CContourObj o(&curve, -100.0f);
        o.pickPoint = c.pick;
        o.UpdateNearest(c.p1, c.p2);
        EXPECT_EQ(o.nearestPoint, c.point);
        EXPECT_EQ(o.nearestDistance, c.distance);
        EXPECT_EQ(o.nearestLevel, -100.0f);
    }
    // At equal distance the segment met last wins.
    ContourCurve curve;
    CContourObj a(&curve, -100.0f);
    a.pickPoint = {5, 5};
    a.UpdateNearest({0, 0}, {10, 0});
    CContourObj b(&curve, -300.0f);
    b.pickPoint = a.pickPoint;
    b.nearestPoint = a.nearestPoint;
    b.nearestDistance = a.nearestDistance;
    b.UpdateNearest({0, 10}, {10, 10});
    EXPECT_EQ(b.nearestLevel, -300.0f);
    EXPECT_EQ(b.nearestPoint, (IntPoint{5, 10}));
}

TEST(CContourObj, PointsOutsideTheClipSizeAreSkipped) {
    const ContourCurve curve = {{0, 0}, {10, 0}, {5000, 0}, {20, 0}};
    CContourObj o(&curve, 0.0f);
    o.clipRect = {0, 0, 100, 100};
    RecordingCanvas canvas;
    CColorLookUpTable table;
    o.Draw(canvas, table, 1.0f, 1.0f, 0.0f, 0.0f);
    std::vector<int> xs;
    for (const auto& op : canvas.ops) {
        if (op.kind == 'L') {
            xs.push_back(op.x);
        }
    }
    EXPECT_EQ(xs, (std::vector<int>{10, 20}));
}

TEST(GetRampColor, TruncatesTheIncrementAndClamps) {
    struct Case {
        float v, hi, lo;
        int scheme;
        COLORREF want;
    };
    const Case cases[] = {
        {1, 4, 0, 8, MakeRgb(0, 217, 0)},         // a quarter from (0,255,0) to (0,100,0)
        {-5, 4, 0, 8, MakeRgb(0, 255, 0)},        // clamped to the low end
        {9, 4, 0, 8, MakeRgb(0, 100, 0)},         // and to the high end
        {5, 10, 0, 6, MakeRgb(127, 128, 0)},      // 255 - trunc(127.5), not trunc(127.5)
        {-200, 0, -400, 99, MakeRgb(178, 0, 0)},  // scheme clamped to 10
        {3, 3, 3, 6, MakeRgb(0, 255, 0)},         // an empty range gives the low colour
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetRampColor(c.v, c.hi, c.lo, c.scheme), c.want) << c.v;
    }
}

TEST(GetRampColor, AgreesBitForBitWithTheReference) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> val(-450.0f, 300.0f);
    for (int k = 0; k < 20000; ++k) {
        const float v = val(rng);
        const int scheme = k % 11;
        ASSERT_EQ(GetRampColor(v, 0.0f, -400.0f, scheme),
                  reference::Ramp(v, 0.0f, -400.0f, scheme));
        ASSERT_EQ(GetRampColor(v, 250.0f, 0.0f, scheme), reference::Ramp(v, 250.0f, 0.0f, scheme));
    }
}

TEST(CColorLookUpTable, SchemeTablesAgreeBitForBitWithTheReference) {
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> val(-450.0f, 50.0f);
    for (int scheme = 0; scheme < 8; ++scheme) {
        for (int reversed : {0, 1}) {
            CColorLookUpTable t;
            t.SetRange(-400.0f, 0.0f);
            t.SetColorScheme(scheme, reversed);
            for (int k = 0; k < 3000; ++k) {
                const float v = k < 41 ? -400.0f + 10.0f * static_cast<float>(k) : val(rng);
                ASSERT_EQ(t.GetColor(v),
                          reference::TableColour(v, -400.0f, 0.0f, scheme, reversed != 0))
                    << scheme << " " << v;
            }
        }
    }
}

TEST(CColorLookUpTable, AnchorsAndInterpolation) {
    CColorLookUpTable t;
    ASSERT_EQ(t.Anchors().size(), 6u);
    t.SetRange(0, 100);
    EXPECT_EQ(t.GetColor(0), MakeRgb(153, 102, 255));
    EXPECT_EQ(t.GetColor(20), MakeRgb(255, 0, 0));
    // Halfway from (255,0,0) to (0,255,0): the sum is truncated, 127.5 -> 127.
    EXPECT_EQ(t.GetColor(30), MakeRgb(127, 127, 0));
    EXPECT_EQ(t.GetColor(1000), t.GetColor(100));
    t.AddAnchor(0.2f, MakeRgb(1, 2, 3));
    EXPECT_EQ(t.Anchors().size(), 6u);
    EXPECT_EQ(t.GetColor(20), MakeRgb(1, 2, 3));
    t.AddAnchor(1.5f, kWhite);
    EXPECT_EQ(t.Anchors().size(), 6u);

    CColorLookUpTable s;
    s.SetRange(-400, 0);
    s.SetColorScheme(6, 0);
    ASSERT_EQ(s.Anchors().size(), 11u);
    EXPECT_EQ(s.GetColor(-400), MakeRgb(0, 255, 0));
    EXPECT_EQ(s.GetColor(0), MakeRgb(255, 0, 0));
}

}  // namespace
}  // namespace corvane
