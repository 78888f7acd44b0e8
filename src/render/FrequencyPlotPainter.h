#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

#include "charts/FrequencyDistribution.h"
#include "reports/WordReportScript.h"

class QPainter;
class QPaintDevice;

namespace render {

// What the frequency plot shows: a zone's distribution, the criteria values
// on its axis (mV), a title, and optionally two cursors (mV) with the share
// of points at or below each.
struct FrequencyPlotInput {
    corvane::FrequencyDistribution distribution;
    std::vector<int> criteria;
    QString title;
    QString valueLabel = QStringLiteral("电位(mV)");  // the value axis
    bool showCursors = false;
    std::array<double, 2> cursors{0.0, 0.0};
};

// The plot of a zone without cursors: its values, its test type's criteria
// from the project header, and a title naming the zone.
FrequencyPlotInput FrequencyPlotFor(const corvane::ProjectHeader& header,
                                    const corvane::ZoneRecord& zone);

// Where the two panels lie in a picture of a given size: the relative
// frequency histogram above, the cumulative frequency on a normal-probability
// axis below, both over the same value axis, so a cursor is one vertical line
// through both.
struct FrequencyPlotGeometry {
    QRect histogram;
    QRect cumulative;
    double valueMin = 0.0;       // mV at histogram.left()
    double valueMax = 1.0;       // mV at histogram.right()
    int valueStep = 50;          // between value-axis ticks
    double histogramTop = 10.0;  // percent at histogram.top()
    double histogramStep = 2.0;

    double XOf(double value) const;
    double ValueAt(double x) const;
    // Vertical position of a cumulative percentage (0 < p < 100) on the
    // probability axis, which runs from 0.1 % at the bottom to 99.9 % at the top.
    double YOfPercent(double percent) const;
    double YOfHistogramPercent(double percent) const;
};

// The probability axis's labelled percentages, bottom to top.
const std::vector<double>& ProbabilityTicks();

FrequencyPlotGeometry LayoutFrequencyPlot(const FrequencyPlotInput& input, QSize size);

void PaintFrequencyPlot(QPainter& painter, QSize size, const FrequencyPlotInput& input);

// The plot as a picture, and as SVG or PNG files written atomically;
// false when the file cannot be written.
QImage RenderFrequencyPlot(const FrequencyPlotInput& input, QSize size);
QByteArray FrequencyPlotSvg(const FrequencyPlotInput& input, QSize size);
QByteArray FrequencyPlotPng(const FrequencyPlotInput& input, QSize size);

// The Word report's picture of each zone: its frequency plot, a PNG of
// 800 x 600 pixels (so that its text reads in print) on 415 x 311 points of
// the page; nothing for a zone without points.
corvane::ZonePictureFn FrequencyReportPictures();

}  // namespace render
