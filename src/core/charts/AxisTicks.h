#pragma once

#include <string>
#include <vector>

namespace corvane {

struct ChartModel;

// One tick of a chart axis: its pixel position along the axis area and its
// label in metres ("%0.2f").
struct AxisTick {
    int position = 0;
    std::string label;
};

// The ticks of the X axis (`vertical` false) or the Y axis of a chart
// scrolled to `scroll` on that axis. Cell charts tick every whole number of
// cells of at least 40 pixels from the middle of the first cell; the
// contour map and the spectra tick every whole number of node steps of at
// least 40 pixels from 0. Ticks run while their position is within the
// area's `length` (plus 40 pixels on the Y axis).
std::vector<AxisTick> AxisTicks(const ChartModel& model, bool vertical, int scroll, int length);

}  // namespace corvane
