#pragma once

#include <cstdint>

namespace corvane {

// One measuring point: position in cm on the member, value in mV (the
// potential, or the gradient in a gradient-test zone).
struct PointRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t potential = 0;

    friend bool operator==(const PointRecord&, const PointRecord&) = default;
};

}  // namespace corvane
