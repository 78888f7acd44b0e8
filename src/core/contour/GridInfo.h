#pragma once

namespace corvane {

// Header of the measuring grid: size, pixel extents of the cell centres and
// the value range in mV.
struct GridInfo {
    int rows = 0;
    int cols = 0;
    float xmin = 0.0f;
    float xmax = 0.0f;
    float ymin = 0.0f;
    float ymax = 0.0f;
    float zmin = 0.0f;
    float zmax = 0.0f;
};

}  // namespace corvane
