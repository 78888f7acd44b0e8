#pragma once

#include <cstdint>
#include <vector>

namespace corvane {

// A raster stored in a zone (the zone and simulated colour spectra keep their
// computed rasters here so that they need not be gridded again). Cells are
// row-major single-precision values; aux1/aux2 hold the raster's maximum and
// minimum. The project copies cells and aux values as raw 4-byte words.
struct ZoneGrid {
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    float aux1 = 0.0f;
    float aux2 = 0.0f;
    std::vector<float> data;  // rows * cols cells, empty when the zone holds no raster

    bool Empty() const { return data.empty(); }
    const float* Row(int r) const { return data.data() + static_cast<std::size_t>(r) * cols; }
    float* Row(int r) { return data.data() + static_cast<std::size_t>(r) * cols; }
    void Clear() { *this = ZoneGrid{}; }

    // Compares the stored words bit for bit (so NaN cells compare equal).
    friend bool operator==(const ZoneGrid& a, const ZoneGrid& b);
};

}  // namespace corvane
