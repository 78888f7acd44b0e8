#pragma once

#include <vector>

#include "contour/PointCell.h"
#include "contour/SamplePoint.h"

namespace corvane {

// The scattered samples of one zone for raster gridding, in the raster's
// coordinates (see Load).
class CScatterSet {
public:
    CScatterSet();

    // `width` and `height` are the drawing frame's size in pixels.
    void Load(const std::vector<PointCell>& cells, int width, int height);

    const std::vector<SamplePoint>& Samples() const { return samples_; }

    double xmin;
    double xmax;
    double ymin;
    double ymax;

private:
    void ResetExtents();

    std::vector<SamplePoint> samples_;
};

}  // namespace corvane
