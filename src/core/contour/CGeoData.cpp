#include "contour/CGeoData.h"

#include <algorithm>
#include <cstdint>

#include "contour/SizeLimitException.h"

namespace corvane {

bool CGeoData::Load(const GridFrame& frame) {
    info_.xmin = static_cast<float>(frame.xmin);
    info_.xmax = static_cast<float>(frame.xmax);
    info_.ymin = static_cast<float>(frame.ymin);
    info_.ymax = static_cast<float>(frame.ymax);
    info_.zmin = static_cast<float>(frame.zmin);
    info_.zmax = static_cast<float>(frame.zmax);
    info_.cols = frame.cols;
    info_.rows = frame.rows;
    C2DMemAllocator<float>::FreeMemory2D(values_);
    if (static_cast<std::int64_t>(info_.rows) * info_.cols > kMaxGridNodes ||
        !C2DMemAllocator<float>::AllocMemory2D(values_, info_.rows, info_.cols)) {
        return false;
    }
    std::fill_n(values_.data(), static_cast<std::size_t>(info_.rows) * info_.cols, 0.0f);
    for (const PointCell& c : frame.cells) {
        const int col = c.ix;
        const int row = info_.rows - c.iy - 1;
        if (col >= 0 && col < info_.cols && row >= 0 && row < info_.rows) {
            values_[row][col] = static_cast<float>(c.value);
        }
    }
    return true;
}

}  // namespace corvane
