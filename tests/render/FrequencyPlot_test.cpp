#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "render/FrequencyPlotPainter.h"

namespace corvane {
namespace {

render::FrequencyPlotInput Input(std::initializer_list<int> values) {
    ZoneRecord zone;
    int x = 0;
    for (int v : values) {
        zone.points.push_back({x, 0, v});
        x += 20;
    }
    return render::FrequencyPlotFor(ProjectHeader{}, zone);
}

TEST(FrequencyPlot, ProbabilityAxisPlacesSigmasEvenly) {
    const render::FrequencyPlotInput input = Input({-300, -250, -200});
    const render::FrequencyPlotGeometry g = render::LayoutFrequencyPlot(input, QSize(1000, 750));
    const QRect c = g.cumulative;
    EXPECT_NEAR(g.YOfPercent(50.0), c.top() + (c.height() - 1) / 2.0, 1e-9);
    const double sigma = g.YOfPercent(50.0) - g.YOfPercent(84.134474606854);
    EXPECT_GT(sigma, 0.0);
    EXPECT_NEAR(g.YOfPercent(84.134474606854) - g.YOfPercent(97.724986805182), sigma, 1e-6);
    EXPECT_NEAR(g.YOfPercent(15.865525393146) - g.YOfPercent(50.0), sigma, 1e-6);
    EXPECT_NEAR(g.YOfPercent(99.9), c.top(), 1e-9);
    EXPECT_NEAR(g.YOfPercent(0.1), c.bottom(), 1e-9);
    EXPECT_NEAR(g.ValueAt(g.XOf(-237.5)), -237.5, 1e-9);
    // The value axis covers the data and the criteria.
    EXPECT_LE(g.valueMin, -350.0);
    EXPECT_GE(g.valueMax, -200.0);
}

TEST(FrequencyPlot, BarsCriteriaAndCursorsAreWhereTheGeometrySays) {
    // Width 20: bars over [-360, -340) (3 points) and [-220, -200) (1 point).
    render::FrequencyPlotInput input = Input({-355, -350, -341, -210, -700, -100, -150, -160});
    ASSERT_EQ(input.distribution.binWidth, 20);
    const QSize size(1000, 750);
    const render::FrequencyPlotGeometry g = render::LayoutFrequencyPlot(input, size);
    const QImage image = render::RenderFrequencyPlot(input, size);
    ASSERT_EQ(image.size(), size);

    const QRgb bar = qRgb(124, 159, 211);
    const int tallX = static_cast<int>(std::lround(g.XOf(-345)));
    const int lowX = static_cast<int>(std::lround(g.XOf(-215)));
    const int emptyX = static_cast<int>(std::lround(g.XOf(-275)));
    const int justAboveLow = static_cast<int>(g.YOfHistogramPercent(12.5)) - 3;
    const int nearBottom = g.histogram.bottom() - 3;
    EXPECT_EQ(image.pixel(tallX, static_cast<int>(g.YOfHistogramPercent(30.0)) + 3), bar);
    EXPECT_EQ(image.pixel(lowX, nearBottom), bar);
    EXPECT_NE(image.pixel(lowX, justAboveLow), bar);
    EXPECT_NE(image.pixel(emptyX, nearBottom), bar);

    // The criteria's -350 and -200 in red, dashed: some red along the line.
    auto redAlong = [&](int x) {
        int red = 0;
        for (int y = g.cumulative.top(); y <= g.cumulative.bottom(); ++y) {
            const QColor c(image.pixel(x, y));
            red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
        }
        return red;
    };
    EXPECT_GT(redAlong(static_cast<int>(g.XOf(-350))), 100);
    EXPECT_GT(redAlong(static_cast<int>(g.XOf(-200))), 100);
    EXPECT_EQ(redAlong(static_cast<int>(g.XOf(-300))), 0);

    input.showCursors = true;
    input.cursors = {-400.0, -300.0};
    const QImage withCursors = render::RenderFrequencyPlot(input, size);
    const int cursorX = static_cast<int>(g.XOf(-300));
    EXPECT_EQ(withCursors.pixel(cursorX, g.histogram.center().y()), qRgb(0, 140, 60));
    EXPECT_DOUBLE_EQ(input.distribution.ShareAtOrBelow(-300), 50.0);
}

TEST(FrequencyPlot, SvgAndPngCarryThePicture) {
    const render::FrequencyPlotInput input = Input({-300, -250, -200, -190});
    const QByteArray svg = render::FrequencyPlotSvg(input, QSize(800, 600));
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 800 600\""));
    QImage png;
    ASSERT_TRUE(png.loadFromData(render::FrequencyPlotPng(input, QSize(800, 600)), "PNG"));
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32),
              render::RenderFrequencyPlot(input, QSize(800, 600)));
}

}  // namespace
}  // namespace corvane
