#pragma once

#include "contour/C2DMemAllocator.h"
#include "contour/GridFrame.h"
#include "contour/GridInfo.h"

namespace corvane {

// The text shown when the measuring grid cannot be allocated.
inline constexpr char kGridAllocFailedText[] = "内存分配失败，数据读取没有成功!";

// The measuring grid of a zone: one node per raster position, row 0 holding
// the greatest row index of the points.
class CGeoData {
public:
    CGeoData() = default;
    virtual ~CGeoData() = default;

    // False when the grid cannot be allocated or has more than kMaxGridNodes
    // nodes; values are then null.
    bool Load(const GridFrame& frame);

    const GridInfo& GetInfo() const { return info_; }
    float** GetValues() const { return values_.get(); }

private:
    GridInfo info_;
    Array2D<float> values_;
};

}  // namespace corvane
