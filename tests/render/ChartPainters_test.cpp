#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "charts/ChartFrameLayout.h"
#include "charts/ChartModel.h"
#include "document/ZoneRecord.h"
#include "render/ChartFramePainter.h"
#include "render/ChartSurfacePainter.h"
#include "render/ChartText.h"

namespace corvane {
namespace {

const QColor kWindow(255, 255, 255);

ZoneRecord Zone(int cols, int rows) {
    ZoneRecord z;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            z.points.push_back({c * 20, r * 20, -100 - 40 * c - 5 * r});
        }
    }
    return z;
}

bool Blank(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixel(x, y) != kWindow.rgb()) {
                return false;
            }
        }
    }
    return true;
}

TEST(DataArray, TextShrinksToItsCellButNotBelowSixPixels) {
    EXPECT_EQ(render::DataArrayFont(QStringLiteral("-400"), 80, 80).pixelSize(), 15);
    const QFont small = render::DataArrayFont(QStringLiteral("-400"), 8, 8);
    EXPECT_EQ(small.pixelSize(), 6);
    EXPECT_GT(render::TextWidth(small, QStringLiteral("-400")), 8);  // too wide even so
    const QFont mid = render::DataArrayFont(QStringLiteral("-400"), 24, 24);
    EXPECT_LE(render::TextWidth(mid, QStringLiteral("-400")), 24);
    EXPECT_GT(render::TextWidth(render::ChartFont(render::kHeiTi, mid.pixelSize() + 1),
                                QStringLiteral("-400")),
              24);
}

TEST(ChartPage, TheDataArrayHasNoLegendAndTheOthersFrameOne) {
    const ZoneRecord z = Zone(6, 5);
    const QSize size(600, 400);
    for (DisplayItem item : kAllDisplayItems) {
        const ChartModel m = PrepareChart(z, item, 16);
        const QImage page = render::RenderChartPage(m, size, kWindow);
        ASSERT_EQ(page.size(), size);
        const ChartFrameLayout f = ComputeFrameLayout({0, 0, 600, 400}, item);
        // The legend's border: top-left corner of its area.
        const bool framed = page.pixel(480, 83) == qRgb(0, 0, 0);
        EXPECT_EQ(framed, item != DisplayItem::DataArray) << ItemIndex(item);
        if (item == DisplayItem::DataArray) {
            EXPECT_TRUE(Blank(page, QRect(480, 83, 110, 232)));
        }
        // The chart's cells start at the chart area's corner; below them
        // the area stays blank.
        EXPECT_TRUE(Blank(page, QRect(f.chart.left, f.chart.top + 80 + 2, 96, 20)))
            << ItemIndex(item);
        // The title in its colour somewhere along the top.
        bool title = false;
        for (int y = 0; y < 34 && !title; ++y) {
            for (int x = 0; x < 600 && !title; ++x) {
                const QColor c = page.pixelColor(x, y);
                title = c.blue() > 150 && c.red() < 200 && c.blue() > c.red() + 40;
            }
        }
        EXPECT_TRUE(title) << ItemIndex(item);
    }
}

TEST(ChartPage, DataIconsLegendShowsTheGlyphsOfTheTenClasses) {
    const ChartModel m = PrepareChart(Zone(6, 5), DisplayItem::DataIcons, 16);
    QImage legend(110, 232, QImage::Format_RGB32);
    QPainter p(&legend);
    render::PaintLegend(p, legend.size(), &m, render::LegendState::Hot, kWindow);
    p.end();
    // Row 9 (the solid glyph) is a black 16-pixel square at x = 20.
    const int centre = (9 * 232 / 10 + 232) / 2;
    for (int x = 20; x < 36; ++x) {
        EXPECT_EQ(legend.pixel(x, centre), qRgb(0, 0, 0));
    }
    EXPECT_EQ(legend.pixel(19, centre), kWindow.rgb());
    // The hot frame inside the border.
    EXPECT_EQ(legend.pixelColor(1, 1), QColor(250, 195, 88));
    EXPECT_EQ(legend.pixelColor(2, 2), QColor(254, 221, 149));
}

}  // namespace
}  // namespace corvane
