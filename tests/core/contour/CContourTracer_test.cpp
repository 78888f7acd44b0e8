#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "IsolineCheck.h"
#include "contour/CContourTracer.h"
#include "contour/SimdKernels.h"
#include "reference/ReferenceTracer.h"

namespace corvane {
namespace {

// A grid given row by row (row 0 first) with extents 0..(cols-1)*10 and
// 0..(rows-1)*10, so node (i, j) lies at (10 j, 10 i).
struct Grid {
    GridInfo info;
    std::vector<std::vector<float>> h;
    std::vector<float*> rowPtrs;

    explicit Grid(std::vector<std::vector<float>> values) : h(std::move(values)) {
        info.rows = static_cast<int>(h.size());
        info.cols = static_cast<int>(h[0].size());
        info.xmax = static_cast<float>((info.cols - 1) * 10);
        info.ymax = static_cast<float>((info.rows - 1) * 10);
        for (auto& r : h) {
            rowPtrs.push_back(r.data());
        }
    }

    LevelCurveList Trace(float level, int threads = 1) {
        CContourTracer t;
        t.SetGridInfo(info);
        t.SetValues(rowPtrs.data());
        t.SetThreads(threads);
        LevelCurveList out;
        t.SetCurveList(&out);
        EXPECT_TRUE(t.TraceLevel(level));
        return out;
    }
};

TEST(CContourTracer, FlatGridAndLevelWithoutCrossingGiveNoLines) {
    Grid flat({{5, 5, 5}, {5, 5, 5}});
    EXPECT_TRUE(flat.Trace(5.0f).empty());
    Grid ramp({{0, 10}, {0, 10}});
    EXPECT_TRUE(ramp.Trace(50.0f).empty());
    Grid single({{1, 2, 3}});
    EXPECT_TRUE(single.Trace(1.5f).empty());
}

TEST(CContourTracer, FailsWhenItsTablesCannotBeMade) {
    // A grid beyond the node limit: the tables are refused before the values
    // are read, so none are given here.
    GridInfo info;
    info.rows = 10001;
    info.cols = 10001;
    float* noRows[1] = {nullptr};
    CContourTracer t;
    t.SetGridInfo(info);
    t.SetValues(noRows);
    LevelCurveList out;
    t.SetCurveList(&out);
    EXPECT_FALSE(t.TraceLevel(-300.0f));
    EXPECT_TRUE(out.empty());
    // The same tracer serves a grid of another size afterwards.
    Grid g({{0, 10}, {0, 10}});
    t.SetGridInfo(g.info);
    t.SetValues(g.rowPtrs.data());
    EXPECT_TRUE(t.TraceLevel(5.0f));
    EXPECT_EQ(out.size(), 1u);
}

TEST(CContourTracer, OpenLineRunsFromBorderToBorder) {
    Grid g({{0, 10, 20, 30}, {0, 10, 20, 30}, {0, 10, 20, 30}});
    const LevelCurveList lines = g.Trace(15.0f);
    ASSERT_EQ(lines.size(), 1u);
    const ContourCurve expected = {{15, 0}, {15, 10}, {15, 20}};
    EXPECT_EQ(lines[0], expected);  // an open curve does not repeat its first point
}

TEST(CContourTracer, LevelOnANodeCountsAsRaisedByAThousandth) {
    Grid g({{0, 10, 20}, {0, 10, 20}});
    const LevelCurveList lines = g.Trace(10.0f);
    ASSERT_EQ(lines.size(), 1u);
    const float r = static_cast<float>(10.0 / (10.0 + 0.001));  // just short of the node
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][0].x, r * 10.0f);
    EXPECT_EQ(lines[0][1].x, r * 10.0f);
    EXPECT_LT(lines[0][0].x, 10.0f);
}

// A node on the level counts as 0.001 higher: next to a neighbour 1 below,
// the crossing lies 1/1.001 of the way from the neighbour, 0.000999 of a cell
// (here 0.00999 units) from the node.
constexpr float kNear = 10.0f * 0.001f / 1.001f;

// Every vertex against the grid (see IsolineCheck.h); cells are 10 units.
void ExpectSound(const Grid& g, float level, const LevelCurveList& lines) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::vector<testing::Vertex> v;
        for (const CurvePoint& p : lines[k]) {
            v.emplace_back((p.x - g.info.xmin) / 10.0, (p.y - g.info.ymin) / 10.0);
        }
        const std::string fault = testing::CheckIsoline(g.h, level, v);
        ASSERT_EQ(fault, "") << "level " << level << " line " << k;
    }
}

void ExpectLines(const LevelCurveList& got, const std::vector<ContourCurve>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        ASSERT_EQ(got[k].size(), want[k].size()) << "line " << k;
        for (std::size_t p = 0; p < want[k].size(); ++p) {
            EXPECT_NEAR(got[k][p].x, want[k][p].x, 1e-4) << "line " << k << " point " << p;
            EXPECT_NEAR(got[k][p].y, want[k][p].y, 1e-4) << "line " << k << " point " << p;
        }
    }
}

TEST(CContourTracer, IsolinesThroughNodesOnTheLevelAreKnownExactly) {
    // Level 0 throughout; row 0 at the bottom, nodes 10 units apart; "*" marks
    // where the line runs.
    struct Case {
        const char* name;
        std::vector<std::vector<float>> h;
        std::vector<ContourCurve> lines;
    };
    const Case cases[] = {
        // row 2:  -1 -- -1 -- -1
        //          *     *     |
        // row 1:   1 --  0 -* -1      the node in the middle is on the level
        //          |     |  *  |
        // row 0:   1 --  1 -*- -1
        // Leaving the bottom cell on the right, the line turns left just
        // above the middle node and leaves by the left border.
        {"interior node on the level",
         {{1, 1, -1}, {1, 0, -1}, {-1, -1, -1}},
         {{{15, 0}, {10 + kNear, 10}, {10, 10 + kNear}, {0, 15}}}},
        // row 1:   0 -- -1      the top-left node is on the level
        //          *     |
        // row 0:   1 -*- -1
        {"border node on the level", {{1, -1}, {0, -1}}, {{{5, 0}, {kNear, 10}}}},
        // row 2:   1 -- -1 --  1
        //          |  *   *    |
        // row 1:   0 --  0 --  0      the whole row is on the level
        //          *     *     *
        // row 0:  -1 -- -1 -- -1
        {"whole row on the level",
         {{-1, -1, -1}, {0, 0, 0}, {1, -1, 1}},
         {{{0, 10 - kNear}, {10, 10 - kNear}, {20, 10 - kNear}},
          {{5, 20}, {10, 10 + kNear}, {15, 20}}}},
        // row 1:   1 -- -1
        //          *  *  |          a saddle whose bottom-right node is on
        // row 0:  -1 -*-  0         the level: the line from the bottom edge
        //                           cuts that corner
        {"saddle with a node on the level",
         {{-1, 0}, {1, -1}},
         {{{10 - kNear, 0}, {10, kNear}}, {{0, 5}, {5, 10}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g(c.h);
        const LevelCurveList lines = g.Trace(0.0f);
        ExpectLines(lines, c.lines);
        ExpectSound(g, 0.0f, lines);
    }
}

TEST(CContourTracer, SaddleChoosesTheSmallerFractionAndSettlesTiesLeft) {
    // Equal fractions: entering from below at t = 0.5 takes the left edge.
    Grid tie({{0, 10}, {10, 0}});
    const LevelCurveList t = tie.Trace(5.0f);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], (ContourCurve{{5, 0}, {0, 5}}));
    EXPECT_EQ(t[1], (ContourCurve{{5, 10}, {10, 5}}));
    // Left fraction 0.625, right 0.5: the right edge wins.
    Grid skew({{0, 10}, {8, 0}});
    const LevelCurveList s = skew.Trace(5.0f);
    ASSERT_GE(s.size(), 1u);
    EXPECT_EQ(s[0], (ContourCurve{{5, 0}, {10, 5}}));
}

TEST(CContourTracer, ClosedRingRepeatsItsFirstPoint) {
    Grid g({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 10, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    const LevelCurveList lines = g.Trace(5.0f);
    ASSERT_EQ(lines.size(), 1u);
    const ContourCurve& c = lines[0];
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c.front(), c.back());
    EXPECT_EQ(c.front(), (CurvePoint{20, 15}));  // starts on the column edge below the peak
}

TEST(CContourTracer, ALineIsTracedOnceFromTheFirstBorderScanThatReachesIt) {
    // The line joins row 0 and column 0; the row-0 scan comes first.
    Grid g({{0, 0, 10, 10}, {0, 0, 10, 10}, {10, 10, 10, 10}});
    const LevelCurveList lines = g.Trace(5.0f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].front(), (CurvePoint{15, 0}));
    EXPECT_EQ(lines[0].back(), (CurvePoint{0, 15}));
}

std::vector<std::vector<float>> RandomGrid(unsigned seed, int rows, int cols) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-30, 30);
    std::uniform_int_distribution<int> plateau(0, 9);
    std::vector<std::vector<float>> h(static_cast<std::size_t>(rows),
                                      std::vector<float>(static_cast<std::size_t>(cols)));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            int v =
                static_cast<int>(-200 + 150 * std::sin(i * 0.21) * std::cos(j * 0.17)) + noise(rng);
            if (plateau(rng) == 0) {
                v = -200;  // exactly on a level
            }
            h[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = static_cast<float>(v);
        }
    }
    return h;
}

TEST(CContourTracer, AgreesBitForBitWithTheReferenceOnRandomGrids) {
    struct Case {
        unsigned seed;
        int rows, cols, threads;
    };
    const Case cases[] = {{1, 2, 2, 1},   {2, 3, 17, 1},    {3, 25, 4, 1},
                          {4, 40, 40, 1}, {5, 300, 260, 2}, {6, 257, 301, 3}};
    for (simd::Isa isa : {simd::Isa::Scalar, simd::Isa::Best})
        for (const Case& c : cases) {
            simd::LimitInstructionSet(isa);
            Grid g(RandomGrid(c.seed, c.rows, c.cols));
            g.info.xmin = 8;
            g.info.xmax = 8.0f + 16.0f * static_cast<float>(c.cols - 1);
            g.info.ymin = 8;
            g.info.ymax = 8.0f + 13.0f * static_cast<float>(c.rows - 1);
            reference::Tracer ref(g.info, g.h);
            for (float level : {-400.0f, -300.0f, -200.0f, -150.5f, -100.0f, 0.0f}) {
                const LevelCurveList fast = g.Trace(level, c.threads);
                const LevelCurveList want = ref.Trace(level);
                ASSERT_EQ(fast.size(), want.size()) << c.seed << " level " << level;
                for (std::size_t k = 0; k < fast.size(); ++k) {
                    ASSERT_EQ(fast[k], want[k]) << c.seed << " level " << level << " line " << k;
                }
            }
        }
    simd::LimitInstructionSet(simd::Isa::Best);
}

TEST(CContourTracer, EveryVertexLiesOnACrossedEdgeAtTheInterpolatedPosition) {
    // Smooth grids with plateaus on a level, and coarse grids whose values
    // are all multiples of 50, so that many nodes lie exactly on the levels.
    std::vector<Grid> grids;
    for (unsigned seed : {11u, 12u, 13u}) {
        grids.emplace_back(RandomGrid(seed, 37, 41));
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> step(-8, 0);
        std::vector<std::vector<float>> h(23, std::vector<float>(29));
        for (auto& row : h) {
            for (float& v : row) {
                v = 50.0f * static_cast<float>(step(rng));
            }
        }
        grids.emplace_back(h);
    }
    for (simd::Isa isa : {simd::Isa::Scalar, simd::Isa::Best}) {
        simd::LimitInstructionSet(isa);
        for (Grid& g : grids) {
            for (float level : {-400.0f, -350.0f, -300.0f, -250.0f, -200.0f, -100.0f, 0.0f}) {
                ExpectSound(g, level, g.Trace(level));
            }
        }
    }
    simd::LimitInstructionSet(simd::Isa::Best);
}

TEST(CContourTracer, TinyDifferencesNearTheLevelTakeTheExactRule) {
    // Products of differences that underflow a float count as "on the level".
    std::vector<std::vector<float>> h = {{1e-30f, 2e-30f, -1e-30f, 5, 0, 1e-40f, -3, 1e-20f, 0}};
    h.push_back(h[0]);
    h.push_back({0, -1e-30f, 1e-38f, 5, 0, -1e-39f, 3, 0, 1e-30f});
    for (simd::Isa isa : {simd::Isa::Scalar, simd::Isa::Best}) {
        simd::LimitInstructionSet(isa);
        Grid g(h);
        reference::Tracer ref(g.info, g.h);
        for (float level : {0.0f, 1e-30f, -1e-30f}) {
            EXPECT_EQ(g.Trace(level), ref.Trace(level)) << level;
        }
    }
    simd::LimitInstructionSet(simd::Isa::Best);
}

TEST(CContourTracer, OneTracerServesManyLevels) {
    Grid g(RandomGrid(9, 30, 30));
    CContourTracer t;
    t.SetGridInfo(g.info);
    t.SetValues(g.rowPtrs.data());
    reference::Tracer ref(g.info, g.h);
    for (float level : {-300.0f, -200.0f, -100.0f}) {
        LevelCurveList out;
        t.SetCurveList(&out);
        t.TraceLevel(level);
        EXPECT_EQ(out, ref.Trace(level));
    }
}

}  // namespace
}  // namespace corvane
