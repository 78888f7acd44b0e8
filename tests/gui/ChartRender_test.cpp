// What `corvane-cli render` writes is what the chart widgets show.
#include <QImage>

#include "ChartTestSupport.h"
#include "CliRunner.h"

namespace guitest {
namespace {

class RenderMatchesWidget : public ChartTest, public ::testing::WithParamInterface<int> {};

QImage Rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST_P(RenderMatchesWidget, PageAndChartSurface) {
    const DisplayItem item = corvane::ItemFromIndex(GetParam());
    OpenSample();
    doc()->SelectZone(1);
    WaitIdle();
    CDrawViewM chartFrame(*doc());
    chartFrame.SetMode(item);
    chartFrame.resize(1000, 750);
    chartFrame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chartFrame));
    chartFrame.OnDocumentUpdate();
    WaitIdle();
    const int barTop = chartFrame.frameLayout().bar.top;
    const QImage widget = Rgb(chartFrame.grab().toImage()).copy(0, 0, 1000, barTop);

    const QString page = dir.filePath(QStringLiteral("page.png"));
    const QString surface = dir.filePath(QStringLiteral("surface.png"));
    const std::string common = "render " + Example("bridge-deck.xsy").toStdString() +
                               " --zone 2 --item " + std::to_string(GetParam());
    ASSERT_EQ(corvane::testing::RunCli(common + " -o " + page.toStdString()).status, 0);
    ASSERT_EQ(corvane::testing::RunCli(common + " --chart-only -o " + surface.toStdString()).status,
              0);
    const QImage written = Rgb(QImage(page));
    ASSERT_EQ(written.size(), QSize(1000, 750));
    EXPECT_TRUE(written.copy(0, 0, 1000, barTop) == widget);
    // Below the chart the page stays empty where the window has its bar.
    EXPECT_EQ(written.pixel(500, 740), qRgb(255, 255, 255));

    // The chart surface over its whole extent: the chart's own image, or
    // what its viewport shows (white around nothing) for the items drawn
    // directly. The 640 x 480 chart fits the viewport whole.
    const CDrawView* chart = chartFrame.chart();
    const QImage own = corvane::DrawnFromImage(item)
                           ? Rgb(chart->image())
                           : Rgb(chart->viewport()->grab(QRect(0, 0, 640, 480)).toImage());
    const QImage cli = Rgb(QImage(surface));
    ASSERT_EQ(cli.size(), QSize(640, 480));
    EXPECT_TRUE(cli == own);
}

INSTANTIATE_TEST_SUITE_P(EveryItem, RenderMatchesWidget, ::testing::Range(0, 6));

}  // namespace
}  // namespace guitest
