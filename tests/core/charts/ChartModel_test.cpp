#include <gtest/gtest.h>

#include <vector>

#include "charts/ChartImage.h"
#include "charts/ChartModel.h"
#include "charts/ChartReadouts.h"
#include "contour/ColorSchemes.h"
#include "document/ProjectHeader.h"
#include "document/ZoneRecord.h"
#include "platform/Progress.h"

namespace corvane {
namespace {

// A cols x rows raster of points at 20 cm, value v(col, row).
template <typename F>
ZoneRecord Zone(int cols, int rows, F value) {
    ZoneRecord z;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            z.points.push_back({c * 20, r * 20, value(c, r)});
        }
    }
    return z;
}

ZoneRecord Slope(int cols = 5, int rows = 4) {
    return Zone(cols, rows, [](int c, int r) { return -60 * c - 10 * r; });
}

// The chart's image as 0xFFRRGGBB pixels.
struct Image {
    int width = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

Image Fill(const ChartModel& m, bool* ok = nullptr, ProgressSink* progress = nullptr) {
    Image img;
    img.width = m.extent.Width();
    img.pixels.assign(
        static_cast<std::size_t>(img.width) * static_cast<std::size_t>(m.extent.Height()), 0);
    const bool done =
        FillChartImage(m, img.pixels.data(), static_cast<std::size_t>(img.width), kWhite, progress);
    if (ok != nullptr) {
        *ok = done;
    }
    return img;
}

class Cancelled : public ProgressSink {
public:
    void SetProgress(int) override {}
    bool IsCancelled() const override { return true; }
};

TEST(ChartModel, DataIconsDrawEachGlyphInEightPixelCellsAtRatioOne) {
    ZoneRecord z = Zone(2, 1, [](int c, int) { return c == 0 ? -30 : -400; });
    const ChartModel m = PrepareChart(z, DisplayItem::DataIcons, 8);
    EXPECT_EQ(m.extent, (IntRect{0, 0, 16, 8}));
    const Image img = Fill(m);
    // -30 mV is glyph 1, a tiny diamond: rows 4..6 hold 08 14 08.
    const std::uint8_t diamond[8] = {0, 0, 0, 0, 0x08, 0x14, 0x08, 0};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool ink = (diamond[y] & (0x80 >> x)) != 0;
            EXPECT_EQ(img.At(x, y), ink ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
            EXPECT_EQ(img.At(8 + x, y), 0xFF000000u);  // -400 mV: the solid glyph 9
        }
    }
}

TEST(ChartModel, DataSpectrumFillsCellsWithTheClassColour) {
    ZoneRecord z = Zone(3, 1, [](int c, int) { return c == 0 ? -30 : c == 1 ? 5 : -400; });
    const Image img = Fill(PrepareChart(z, DisplayItem::DataSpectrum, 16));
    // Class 1: a quarter of the way from (0,255,0) to (0,100,0).
    EXPECT_EQ(img.At(15, 15), PixelOf(MakeRgb(0, 217, 0)));
    EXPECT_EQ(img.At(16, 0), PixelOf(MakeRgb(0, 255, 0)));   // class 0
    EXPECT_EQ(img.At(47, 15), PixelOf(MakeRgb(178, 0, 0)));  // class 9, halfway to (100,0,0)
}

TEST(ChartModel, SpectraColourKnownNodesOfTheirRaster) {
    ZoneRecord z = Slope();
    z.segments = {-400, -300, -200, -100, 0};
    for (DisplayItem item : {DisplayItem::ZoneSpectrum, DisplayItem::SimulatedSpectrum}) {
        ChartModel m = PrepareChart(z, item, 8);
        auto raster = std::make_shared<ZoneGrid>();
        raster->cols = m.extent.Width();
        raster->rows = m.extent.Height();
        raster->data.assign(static_cast<std::size_t>(raster->cols) * raster->rows, -250.0f);
        raster->data[1] = -50.0f;
        raster->aux1 = -50.0f;
        raster->aux2 = -250.0f;
        m.raster = raster;
        const Image img = Fill(m);
        if (item == DisplayItem::ZoneSpectrum) {
            // -250 lies in the band -300..-200 (middle -250), drawn reversed.
            EXPECT_EQ(img.At(0, 0), PixelOf(GetRampColor(-150, 0, -400, 6)));
            EXPECT_EQ(img.At(1, 0), PixelOf(GetRampColor(-350, 0, -400, 6)));
        } else {
            EXPECT_EQ(img.At(0, 0), PixelOf(GetRampColor(-150, 0, -400, 6)));
            EXPECT_EQ(img.At(1, 0), PixelOf(GetRampColor(-350, 0, -400, 6)));
            EXPECT_EQ(img.At(0, 0), PixelOf(SimulatedColour(-250, true, 6, true)));
        }
    }
}

TEST(ChartModel, ACancelledFillReportsIt) {
    ZoneRecord z = Slope();
    ChartModel m = PrepareChart(z, DisplayItem::SimulatedSpectrum, 8);
    m.raster = std::make_shared<ZoneGrid>(*GridChartRaster(m, nullptr));
    Cancelled cancel;
    bool ok = true;
    Fill(m, &ok, &cancel);
    EXPECT_FALSE(ok);
}

TEST(ChartModel, StoredRasterIsReusedOnlyAtItsOwnSize) {
    ZoneRecord z = Slope();
    ChartModel m = PrepareChart(z, DisplayItem::ZoneSpectrum, 16);
    EXPECT_FALSE(TakeStoredRaster(m, z));
    std::optional<ZoneGrid> g = GridChartRaster(m, nullptr);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->cols, 80);
    EXPECT_EQ(g->rows, 64);
    m.raster = std::make_shared<ZoneGrid>(*g);
    StoreChartResults(z, m, true);
    EXPECT_EQ(z.grid1, *g);
    EXPECT_TRUE(z.grid2.Empty());
    // The default segments and the method are stored with it.
    EXPECT_EQ(z.segments, (std::vector<float>{-400, -300, -200, -100, 0}));
    // Stored bounds in any order are used ascending and distinct.
    ZoneRecord shuffled = z;
    shuffled.segments = {-100, -300, -100, -350};
    EXPECT_EQ(PrepareChart(shuffled, DisplayItem::ZoneSpectrum, 16).levels,
              (std::vector<float>{-350, -300, -100}));

    ChartModel same = PrepareChart(z, DisplayItem::ZoneSpectrum, 16);
    ASSERT_TRUE(TakeStoredRaster(same, z));
    EXPECT_EQ(*same.raster, *g);
    ChartModel other = PrepareChart(z, DisplayItem::ZoneSpectrum, 24);
    EXPECT_FALSE(TakeStoredRaster(other, z));
    // A flat stored raster takes the zone's colour range as its extremes.
    z.grid1.aux1 = z.grid1.aux2 = -120.0f;
    ASSERT_TRUE(TakeStoredRaster(same, z));
    EXPECT_EQ(same.RasterMax(), -50.0f);
    EXPECT_EQ(same.RasterMin(), -400.0f);
}

TEST(ChartModel, ContourMapTakesTheZoneLevelsOrItsOwn) {
    ZoneRecord z = Slope();
    z.schemeContour = 11;  // not a user scheme
    ChartModel m = PrepareChart(z, DisplayItem::ContourMap, 16);
    ASSERT_TRUE(m.contour);
    EXPECT_EQ(m.levels, (std::vector<float>{-400, -300, -200, -100, 0}));
    EXPECT_FALSE(m.contour->Lines().empty());
    StoreChartResults(z, m, false);
    EXPECT_EQ(z.contourLevels, m.levels);
    EXPECT_EQ(z.schemeContour, 6);
    z.contourLevels = {-150.0f};
    EXPECT_EQ(PrepareChart(z, DisplayItem::ContourMap, 16).levels, (std::vector<float>{-150.0f}));
    // One row of points has no map.
    ZoneRecord row = Zone(5, 1, [](int c, int) { return -50 * c; });
    EXPECT_FALSE(PrepareChart(row, DisplayItem::ContourMap, 16).contour);
}

TEST(ChartReadouts, DataChartsReadThePointsUnderTheMouse) {
    ZoneRecord z = Zone(3, 2, [](int c, int r) { return -100 * c - r; });
    ProjectHeader header;
    const ChartModel m = PrepareChart(z, DisplayItem::DataIcons, 16);
    EXPECT_EQ(m.CellAt({20, 17}), 4);
    EXPECT_EQ(m.CellAt({48, 0}), -1);
    Readouts r;
    r.text = "stale";
    ChartPointer p;
    p.hotCell = 1;
    p.selectedCell = 5;
    UpdateReadouts(r, m, z, header, p);
    EXPECT_EQ(r.cursorX, 20);
    EXPECT_EQ(r.cursorY, 0);
    EXPECT_EQ(r.markerX, 40);
    EXPECT_EQ(r.markerY, 20);
    EXPECT_EQ(r.value, -201);
    EXPECT_EQ(r.text, "钢筋发生锈蚀的概率为50%，可能存在锈蚀现象");
    p.selectedCell = -1;
    UpdateReadouts(r, m, z, header, p);
    EXPECT_EQ(r.markerX, -1);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(CentimetreText(40), "40cm");
    EXPECT_EQ(CentimetreText(-1), "");
}

TEST(ChartReadouts, MapsConvertPixelsByTheNodeStep) {
    ZoneRecord z = Slope();  // 5 x 4 points, 16-pixel cells: steps 20 and 64/3
    ProjectHeader header;
    ChartModel m = PrepareChart(z, DisplayItem::ContourMap, 16);
    Readouts r;
    ChartPointer p;
    p.cursor = {30, 33};
    p.marker = {60, 10};
    p.markerValue = -360.5f;
    UpdateReadouts(r, m, z, header, p);
    EXPECT_EQ(r.cursorX, 30);  // 30 px x 20 cm / 20 px
    EXPECT_EQ(r.cursorY, 30);  // 33 px x 20 cm / 21.33 px
    EXPECT_EQ(r.markerX, 60);
    EXPECT_EQ(r.value, -360);
    EXPECT_EQ(r.text, "钢筋发生锈蚀的概率为95%");
    // An unset cursor keeps its last readout.
    p.cursor = {-1, -1};
    UpdateReadouts(r, m, z, header, p);
    EXPECT_EQ(r.cursorX, 30);

    // The spectra read the marker's value from the raster, and only inside it.
    ChartModel s = PrepareChart(z, DisplayItem::SimulatedSpectrum, 16);
    s.raster = std::make_shared<ZoneGrid>(*GridChartRaster(s, nullptr));
    Readouts q;
    p.marker = {8, 8};
    UpdateReadouts(q, s, z, header, p);
    EXPECT_EQ(q.value, static_cast<int>(s.raster->Row(8)[8]));
    p.marker = {80, 8};  // one past the last column
    Readouts outside;
    UpdateReadouts(outside, s, z, header, p);
    EXPECT_EQ(outside.markerX, -1);
}

}  // namespace
}  // namespace corvane
