#include "charts/AxisTicks.h"

#include <cstdio>

#include "charts/ChartModel.h"

namespace corvane {
namespace {

constexpr int kMinTickSpacing = 40;

std::string Metres(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%0.2f", v);
    return buf;
}

}  // namespace

std::vector<AxisTick> AxisTicks(const ChartModel& m, bool vertical, int scroll, int length) {
    const int spacing = vertical ? m.spacingY : m.spacingX;
    int first = 0;
    int pixelStep = kMinTickSpacing;
    double labelStep = 0.0;
    if (SelectsPoints(m.item)) {
        const int c = m.cellSize;
        if (c >= 1) {
            int t = c;
            while (t < kMinTickSpacing) {
                t += c;
            }
            pixelStep = t;
            first = c / 2;
            labelStep = static_cast<double>(t / c) * spacing / 100.0;
        }
    } else {
        const float s = vertical ? m.stepY : m.stepX;
        // A step far below a pixel would take millions of additions to reach
        // 40 pixels; such a chart is ticked every 40 pixels without labels.
        if (s > 1e-3f) {
            float t = s;
            while (t < static_cast<float>(kMinTickSpacing)) {
                t += s;
            }
            pixelStep = static_cast<int>(t);
            labelStep = static_cast<double>(t / s) * spacing / 100.0;
        }
    }
    const int limit = vertical ? length + kMinTickSpacing : length;
    std::vector<AxisTick> ticks;
    double value = 0.0;
    for (long long pos = static_cast<long long>(first) - scroll; pos <= limit; pos += pixelStep) {
        if (pos >= -pixelStep) {
            ticks.push_back({static_cast<int>(pos), Metres(value)});
        }
        value += labelStep;
    }
    return ticks;
}

}  // namespace corvane
