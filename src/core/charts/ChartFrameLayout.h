#pragma once

#include "charts/DisplayItem.h"
#include "contour/ContourCanvas.h"

namespace corvane {

// Where the chart frame puts its parts in its client rectangle: the title
// with the X axis above the chart, the Y axis left of it, the legend on the
// right (none for the data array), the readout bar along the bottom.
struct ChartFrameLayout {
    IntRect title;
    IntRect chart;
    IntRect yAxis;
    IntRect legend;
    IntRect bar;
};

ChartFrameLayout ComputeFrameLayout(const IntRect& client, DisplayItem item);

}  // namespace corvane
