#pragma once

#include <cstdint>

namespace corvane {

// One measuring point laid out on a chart: its cell in pixels, its value and
// its raster indices. cx/cy are filled by the measuring-grid frame.
struct PointCell {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t value = 0;
    std::int32_t ix = 0;
    std::int32_t iy = 0;
    std::int32_t cx = 0;
    std::int32_t cy = 0;

    friend bool operator==(const PointCell&, const PointCell&) = default;
};

}  // namespace corvane
