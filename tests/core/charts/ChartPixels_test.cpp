#include <gtest/gtest.h>

#include <vector>

#include "charts/ChartColours.h"
#include "charts/ChartLayout.h"
#include "contour/ColorSchemes.h"
#include "document/ZoneRecord.h"
#include "reference/ReferenceColours.h"

namespace corvane {
namespace {

ZoneRecord Zone(int testType, int high, int low) {
    ZoneRecord z;
    z.testType = testType;
    z.rangeHigh = high;
    z.rangeLow = low;
    return z;
}

TEST(ChartLayout, CellsFollowTheRasterIndicesAndTheDisplayScale) {
    ZoneRecord z;
    z.spacingX = 20;
    z.spacingY = 30;
    z.points = {{45, 0, -100}, {0, 65, -200}};
    for (int ratio : {1, 10}) {
        const int cell = CellSizeFromDisplayScale(ratio * 8);
        const std::vector<PointCell> cells = BuildPointCells(z, cell);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0].ix, 2);  // 45 cm at 20 cm spacing: column 2
        EXPECT_EQ(cells[0].left, 2 * cell);
        EXPECT_EQ(cells[0].right, 3 * cell);
        EXPECT_EQ(cells[1].iy, 2);
        EXPECT_EQ(cells[1].top, 2 * cell);
        EXPECT_EQ(cells[1].value, -200);
        EXPECT_EQ(ChartExtent(cells), (IntRect{0, 0, 3 * cell, 3 * cell}));
    }
    EXPECT_EQ(ChartExtent({}), (IntRect{0, 0, 0, 0}));
    z.spacingX = 0;  // no step to divide by: each cm is a column
    EXPECT_EQ(BuildPointCells(z, 8)[0].ix, 45);
}

TEST(DefaultSegments, StepDependsOnTheTestType) {
    EXPECT_EQ(DefaultSegments(0, -400, 0), (std::vector<float>{-400, -300, -200, -100, 0}));
    EXPECT_EQ(DefaultSegments(1, 0, 250), (std::vector<float>{0, 50, 100, 150, 200, 250}));
    EXPECT_EQ(DefaultSegments(0, 5, 5), (std::vector<float>{5}));
}

TEST(Glyphs, PotentialZoneClasses) {
    const ZoneRecord z = Zone(0, -50, -400);
    struct Case {
        int v, glyph;
    };
    for (const Case c : {Case{5, 0}, {-30, 1}, {-60, 2}, {-390, 8}, {-400, 9}, {-1000, 9}}) {
        EXPECT_EQ(GlyphIndex(z, c.v), c.glyph) << c.v;
    }
}

TEST(Glyphs, InkFollowsTheScaledBitmap) {
    // Glyph 3 is a 2 x 2 dot in rows 4 and 5, columns 3 and 4.
    EXPECT_TRUE(GlyphInk(3, 3, 4, 8));
    EXPECT_FALSE(GlyphInk(3, 2, 4, 8));
    EXPECT_TRUE(GlyphInk(3, 6, 8, 16));    // 16-pixel cell: pixel 6 -> glyph column 3
    EXPECT_FALSE(GlyphInk(9, 16, 0, 16));  // outside the cell
    EXPECT_TRUE(GlyphInk(9, 15, 15, 16));
}

TEST(SpectrumColour, ClassAndColourOfTheExample) {
    const ZoneRecord z = Zone(0, -50, -400);
    EXPECT_EQ(SpectrumClass(z, -30), 1);
    EXPECT_EQ(SpectrumColour(z, -30), MakeRgb(0, 217, 0));
    EXPECT_EQ(SpectrumClass(z, 0), 0);
    EXPECT_EQ(SpectrumClass(z, -400), 9);
}

TEST(ChartColours, AgreeBitForBitWithTheReferenceRules) {
    const ZoneRecord zones[] = {Zone(0, -50, -400), Zone(0, -100, -350), Zone(1, 250, 0),
                                Zone(1, 200, 40), Zone(0, 0, -7)};
    for (const ZoneRecord& z : zones) {
        const bool pot = z.IsPotentialTest();
        for (int v = -700; v <= 400; ++v) {
            ASSERT_EQ(GlyphIndex(z, v), reference::Glyph(pot, z.rangeHigh, z.rangeLow, v)) << v;
            ASSERT_EQ(SpectrumClass(z, v),
                      reference::SpectrumClass(pot, z.rangeHigh, z.rangeLow, v))
                << v;
            ASSERT_EQ(SpectrumColour(z, v),
                      reference::SpectrumColour(pot, z.rangeHigh, z.rangeLow, v))
                << v;
        }
    }
    const std::vector<float> potBounds = {-400, -300, -200, -100, 0};
    const std::vector<float> gradBounds = {0, 50, 100, 150, 200, 250};
    for (int scheme = 0; scheme < 8; ++scheme) {
        for (bool reversed : {false, true}) {
            for (float v = -520.0f; v <= 320.0f; v += 0.75f) {
                ASSERT_EQ(BandColour(v, potBounds, -450.0f, 10.0f, true, scheme, reversed),
                          reference::Band(v, potBounds, -450.0f, 10.0f, true, scheme, reversed));
                ASSERT_EQ(BandColour(v, gradBounds, 0.0f, 300.0f, false, scheme, reversed),
                          reference::Band(v, gradBounds, 0.0f, 300.0f, false, scheme, reversed));
                ASSERT_EQ(SimulatedColour(v, true, scheme, reversed),
                          reference::Simulated(v, true, scheme, reversed));
                ASSERT_EQ(SimulatedColour(v, false, scheme, reversed),
                          reference::Simulated(v, false, scheme, reversed));
            }
        }
    }
}

TEST(BandColour, BandsAndTheirEdges) {
    const std::vector<float> b = {-400, -300, -200};
    // A value in [-400, -300) has mid -350.
    EXPECT_EQ(BandColour(-350, b, -500, 0, true, 6, false), GetRampColor(-350, 0, -400, 6));
    // Values are first clamped to the bounds, so -450 falls in the same band.
    EXPECT_EQ(BandColour(-450, b, -500, 0, true, 6, false), GetRampColor(-350, 0, -400, 6));
    // A value on the last bound belongs to the last band; reversal mirrors the ramp.
    EXPECT_EQ(BandColour(-200, b, -500, 0, true, 6, false), GetRampColor(-250, 0, -400, 6));
    EXPECT_EQ(BandColour(-200, b, -500, 0, true, 6, true), GetRampColor(-150, 0, -400, 6));
    EXPECT_EQ(BandColour(-250, {}, -500, 0, true, 6, false), kWhite);
    // One bound above the raster minimum: the band from it up to the raster
    // maximum, or white when that is empty.
    EXPECT_EQ(BandColour(-300, {-300}, -250, 0, true, 6, false), GetRampColor(-150, 0, -400, 6));
    EXPECT_EQ(BandColour(-300, {-300}, -250, -310, true, 6, false), kWhite);
}

}  // namespace
}  // namespace corvane
