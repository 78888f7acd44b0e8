#include "charts/ChartFrameLayout.h"

namespace corvane {

ChartFrameLayout ComputeFrameLayout(const IntRect& c, DisplayItem item) {
    const bool legend = item != DisplayItem::DataArray;
    const int right = legend ? c.right - 130 : c.right - 10;
    ChartFrameLayout f;
    f.title = {c.left + 50, c.top + 10, right, c.top + 73};
    f.chart = {c.left + 50, c.top + 73, right, c.bottom - 75};
    f.yAxis = {c.left, c.top + 73, c.left + 50, c.bottom - 75};
    f.legend = {legend ? c.right - 120 : c.right - 10, c.top + 83, c.right - 10, c.bottom - 85};
    f.bar = {c.left + 30, c.bottom - 65, c.right - 10, c.bottom - 10};
    return f;
}

}  // namespace corvane
