#include "charts/ChartLegend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/ChartModel.h"
#include "contour/ColorSchemes.h"

namespace corvane {
namespace {

std::string MilliVolts(int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d mV", v);
    return buf;
}

void ClassRows(ChartLegend& g, const ChartModel& m, int height) {
    const int s = g.sampleSize;
    const ValueRange& r = m.range;
    for (int k = 0; k < kSpectrumClassCount; ++k) {
        ChartLegend::ClassRow row;
        row.spectrumClass = k;
        const int top = k * height / 10;
        const int bottom = (k + 1) * height / 10;
        const int centre = (top + bottom) / 2;
        row.sample = {20, centre - s / 2, 20 + s, centre - s / 2 + s};
        row.labelX = 20 + s + 5;
        row.labelCentreY = centre;
        if (r.potentialTest) {
            const int step = static_cast<int>((r.high - r.low) / 7.0);
            if (k == 0) {
                row.label = "0 mV";
            } else if (k <= 7) {
                row.label = MilliVolts(r.high - (k - 1) * step);
            } else if (k == 8) {
                row.label = MilliVolts(r.low);
            }
        } else {
            const int step = static_cast<int>((0 - 250) / 8.0);
            if (k >= 1 && k <= 8) {
                row.label = MilliVolts(0 - (k - 1) * step);
            } else if (k == 9) {
                row.label = MilliVolts(250);
            }
        }
        g.rows.push_back(row);
    }
}

void ColourBar(ChartLegend& g, const ChartModel& m, int height) {
    g.bar = {20, 20, 45, height - 20};
    const int b = g.bar.Height();
    if (b < 0) {
        return;
    }
    // Row i above the bottom takes the ramp at b - i: the top row the
    // scheme's first colour, the bottom row its last.
    for (int y = 0; y <= b; ++y) {
        const int i = b - y;
        g.barRows.push_back(
            GetRampColor(static_cast<float>(b - i), static_cast<float>(b), 0.0f, m.scheme));
    }
    g.barFontHeight = b < 36 ? b / 3 : 12;
    char bottom[32];
    std::snprintf(bottom, sizeof bottom, "%dmV", m.range.potentialTest ? -400 : 250);
    g.topText = {50, g.bar.top, "0 mV"};
    g.bottomText = {50, g.bar.bottom, bottom};
}

void SegmentMarks(ChartLegend& g, const ChartModel& m, int height) {
    g.bar = {20, 20, 45, height - 20};
    const int b = g.bar.Height();
    const int n = static_cast<int>(m.levels.size());
    if (b <= 0 || n <= 1) {
        return;
    }
    g.boundFontHeight = std::min(12, height / n);
    const BandColours band(m.levels, m.RasterMin(), m.RasterMax(), m.range.potentialTest, m.scheme,
                           m.reversed);
    for (int i = 0; i < n; ++i) {
        const float bound = m.levels[static_cast<std::size_t>(i)];
        ChartLegend::BoundMark mark;
        if (m.range.potentialTest) {
            mark.y = g.bar.bottom - i * b / (n - 1);
            mark.fill = {g.bar.left, g.bar.top, g.bar.right, mark.y};
        } else {
            mark.y = g.bar.top + i * b / (n - 1);
            mark.fill = {g.bar.left, mark.y, g.bar.right, g.bar.bottom};
        }
        mark.colour = band(bound);
        char text[32];
        std::snprintf(text, sizeof text, "%d mV", static_cast<int>(std::trunc(bound)));
        mark.label = text;
        g.bounds.push_back(mark);
    }
}

}  // namespace

ChartLegend ComputeLegend(const ChartModel& m, int height) {
    ChartLegend g;
    const int usable = m.range.potentialTest ? height : height - 10;
    int s = m.cellSize;
    if (s > usable / 10) {
        s = std::max(8, usable / 10);
    }
    g.sampleSize = s;
    g.fontHeight = height < (m.range.potentialTest ? 120 : 132) ? s : 12;
    switch (m.item) {
        case DisplayItem::DataIcons:
        case DisplayItem::DataSpectrum:
            ClassRows(g, m, height);
            break;
        case DisplayItem::ContourMap:
        case DisplayItem::SimulatedSpectrum:
            ColourBar(g, m, height);
            break;
        case DisplayItem::ZoneSpectrum:
            SegmentMarks(g, m, height);
            break;
        case DisplayItem::DataArray:
            break;
    }
    return g;
}

}  // namespace corvane
