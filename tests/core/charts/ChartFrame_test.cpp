#include <gtest/gtest.h>

#include "charts/AxisTicks.h"
#include "charts/ChartFrameLayout.h"
#include "charts/ChartLegend.h"
#include "charts/ChartModel.h"
#include "contour/ColorSchemes.h"
#include "document/ZoneRecord.h"

namespace corvane {
namespace {

// A cols x rows raster of points at the zone's spacing, value v(col, row).
ZoneRecord Raster(int cols, int rows, int testType = 0) {
    ZoneRecord z;
    z.testType = testType;
    if (testType != 0) {
        z.rangeHigh = 250;
        z.rangeLow = 50;
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            z.points.push_back({c * z.spacingX, r * z.spacingY, -100 - 10 * c - r});
        }
    }
    return z;
}

std::vector<int> Positions(const std::vector<AxisTick>& t) {
    std::vector<int> p;
    for (const AxisTick& k : t) {
        p.push_back(k.position);
    }
    return p;
}

std::vector<std::string> Labels(const std::vector<AxisTick>& t) {
    std::vector<std::string> l;
    for (const AxisTick& k : t) {
        l.push_back(k.label);
    }
    return l;
}

TEST(ChartFrameLayout, PartsOfAFourHundredPixelClient) {
    const IntRect client{0, 0, 600, 400};
    const ChartFrameLayout f = ComputeFrameLayout(client, DisplayItem::DataIcons);
    EXPECT_EQ(f.legend, (IntRect{480, 83, 590, 315}));
    EXPECT_EQ(f.legend.Height(), 232);
    EXPECT_EQ(f.chart, (IntRect{50, 73, 470, 325}));
    EXPECT_EQ(f.title, (IntRect{50, 10, 470, 73}));
    EXPECT_EQ(f.yAxis, (IntRect{0, 73, 50, 325}));
    EXPECT_EQ(f.bar, (IntRect{30, 335, 590, 390}));
    // The data array has no legend: title and chart reach 10 pixels from the edge.
    const ChartFrameLayout a = ComputeFrameLayout(client, DisplayItem::DataArray);
    EXPECT_EQ(a.chart.right, 590);
    EXPECT_EQ(a.title.right, 590);
    EXPECT_EQ(a.legend.Width(), 0);
}

TEST(AxisTicks, CellChartsTickWholeCellsFromTheFirstMiddle) {
    ZoneRecord z = Raster(20, 10);
    const ChartModel m = PrepareChart(z, DisplayItem::DataIcons, 16);
    const auto x = AxisTicks(m, false, 0, 150);
    EXPECT_EQ(Positions(x), (std::vector<int>{8, 56, 104}));
    EXPECT_EQ(Labels(x), (std::vector<std::string>{"0.00", "0.60", "1.20"}));
    // Scrolled by 50 pixels the same ticks move left with their labels.
    const auto scrolled = AxisTicks(m, false, 50, 150);
    EXPECT_EQ(scrolled[1].position, 6);
    EXPECT_EQ(scrolled[1].label, "0.60");
    // The Y axis runs 40 pixels past its area.
    EXPECT_EQ(Positions(AxisTicks(m, true, 0, 60)), (std::vector<int>{8, 56}));
    // 48-pixel cells are already wider than 40 pixels.
    const ChartModel big = PrepareChart(z, DisplayItem::DataSpectrum, 48);
    EXPECT_EQ(Labels(AxisTicks(big, false, 0, 100)), (std::vector<std::string>{"0.00", "0.20"}));
}

TEST(AxisTicks, NodeChartsTickWholeNodeStepsFromZero) {
    // 4 columns over 64 pixels: nodes every 64 / 3 = 21.33 pixels; two steps
    // make 42.67 pixels, drawn every 42 pixels.
    const ZoneRecord z = Raster(4, 3);
    const ChartModel m = PrepareChart(z, DisplayItem::SimulatedSpectrum, 16);
    EXPECT_FLOAT_EQ(m.stepX, 64.0f / 3.0f);
    const auto x = AxisTicks(m, false, 0, 100);
    EXPECT_EQ(Positions(x), (std::vector<int>{0, 42, 84}));
    EXPECT_EQ(Labels(x), (std::vector<std::string>{"0.00", "0.40", "0.80"}));
}

TEST(ChartLegend, ClassRowsLabelTheLowerBoundOfEachClass) {
    ZoneRecord pot = Raster(3, 3);
    const ChartModel p = PrepareChart(pot, DisplayItem::DataIcons, 16);
    const ChartLegend g = ComputeLegend(p, 232);
    ASSERT_EQ(g.rows.size(), 10u);
    const std::vector<std::string> want = {"0 mV",    "-50 mV",  "-100 mV", "-150 mV", "-200 mV",
                                           "-250 mV", "-300 mV", "-350 mV", "-400 mV", ""};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(g.rows[static_cast<std::size_t>(k)].label, want[static_cast<std::size_t>(k)]);
        EXPECT_EQ(g.rows[static_cast<std::size_t>(k)].sample.Width(), 16);
    }
    EXPECT_EQ(g.rows[1].labelX, 20 + 16 + 5);
    EXPECT_LT(g.rows[0].sample.bottom, g.rows[1].sample.top);

    const ZoneRecord grad = Raster(3, 3, 1);
    const ChartLegend h = ComputeLegend(PrepareChart(grad, DisplayItem::DataSpectrum, 80), 232);
    EXPECT_EQ(h.rows[0].label, "");
    EXPECT_EQ(h.rows[1].label, "0 mV");
    EXPECT_EQ(h.rows[2].label, "31 mV");
    EXPECT_EQ(h.rows[8].label, "217 mV");
    EXPECT_EQ(h.rows[9].label, "250 mV");
    // Cells larger than a tenth of the legend shrink to fit (H - 10 for gradients).
    EXPECT_EQ(h.sampleSize, 22);
    // A short legend writes its labels at the sample size.
    EXPECT_EQ(ComputeLegend(PrepareChart(grad, DisplayItem::DataSpectrum, 8), 100).fontHeight, 8);
}

TEST(ChartLegend, ColourBarRunsTheSchemeFromTopToBottom) {
    ZoneRecord z = Raster(4, 4);
    z.schemeSimulated = 7;
    const ChartLegend g = ComputeLegend(PrepareChart(z, DisplayItem::SimulatedSpectrum, 16), 232);
    EXPECT_EQ(g.bar, (IntRect{20, 20, 45, 212}));
    ASSERT_EQ(g.barRows.size(), 193u);
    EXPECT_EQ(g.barRows.front(), MakeRgb(0, 255, 0));
    EXPECT_EQ(g.barRows.back(), MakeRgb(255, 0, 0));
    EXPECT_EQ(g.barRows[96], GetRampColor(96, 192, 0, 7));
    EXPECT_EQ(g.topText.text, "0 mV");
    EXPECT_EQ(g.bottomText.text, "-400mV");
}

TEST(ChartLegend, SegmentMarksOfTheZoneSpectrum) {
    ZoneRecord z = Raster(4, 4);
    z.segments = {-400, -300, -200, -100, 0};
    ChartModel m = PrepareChart(z, DisplayItem::ZoneSpectrum, 16);
    const ChartLegend g = ComputeLegend(m, 232);
    ASSERT_EQ(g.bounds.size(), 5u);
    // Potentials: the first bound at the bottom, each filling up to the top.
    EXPECT_EQ(g.bounds[0].y, 212);
    EXPECT_EQ(g.bounds[1].y, 212 - 192 / 4);
    EXPECT_EQ(g.bounds[1].fill, (IntRect{20, 20, 45, 164}));
    EXPECT_EQ(g.bounds[1].label, "-300 mV");
    EXPECT_EQ(g.bounds[1].colour, BandColour(-300, z.segments, 0, 0, true, 6, true));
    EXPECT_EQ(g.boundFontHeight, 12);
    // A single bound draws no bar.
    z.segments = {-200};
    EXPECT_TRUE(ComputeLegend(PrepareChart(z, DisplayItem::ZoneSpectrum, 16), 232).bounds.empty());
}

}  // namespace
}  // namespace corvane
