#pragma once

#include <cstdint>

#include "contour/BaseException.h"

namespace corvane {

// Sizes computed from stored data are checked against these before anything
// is allocated. A real survey stays far below them (the instrument's raster
// has at most 1009 x 1009 positions); a damaged or crafted project beyond
// them is refused instead of exhausting the machine's memory.
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;  // rasters and chart images
inline constexpr std::int64_t kMaxGridNodes = 4'000'000;      // measuring grid, tracer tables
inline constexpr std::int64_t kMaxKrigingBytes = std::int64_t{2} << 30;  // the Kriging system

// Whether an image of width x height pixels stays within kMaxImagePixels.
inline bool ImageWithinLimit(std::int64_t width, std::int64_t height) {
    return width >= 0 && height >= 0 && (height == 0 || width <= kMaxImagePixels / height);
}

// A computation refused because its size lies beyond the limits above; the
// message is the text shown to the user.
class SizeLimitException : public BaseException {
public:
    using BaseException::BaseException;
};

}  // namespace corvane
