#pragma once

#include <optional>
#include <vector>

#include "contour/SamplePoint.h"
#include "document/ZoneGrid.h"

namespace corvane {

class ProgressSink;

// Interpolation methods of the zone and simulated colour spectra.
enum GridMethod : int { kMethodInverseDistance = 0, kMethodKriging = 1 };

inline constexpr double kIdwRadius = 200.0;
inline constexpr double kIdwPower = 4.0;
inline constexpr double kKrigingSlope = 4.0;

// The largest squared distance whose square root is still within `radius`,
// so that comparing squared distances decides exactly as comparing distances.
double SquaredRadiusBound(double radius);

// q of the raster's nodes: (max(width, height) / 2) / 2.
int RasterNodeShift(int width, int height);

// Node (row, col) of a width x height raster, interpolated at (col - q,
// row - q) with q = RasterNodeShift(width, height) over the samples of a
// CScatterSet, by inverse distance (radius 200, power 4) or Kriging (slope
// 4). Rows are split over `threads` workers (0: all cores). Progress goes to
// `progress` per block of the Kriging decomposition and at most once per
// row; a cancel there ends the computation. Returns the raster (cols =
// width, rows = height, aux1 = maximum, aux2 = minimum by the running rule
// with the zone's range), or nothing when width or height is below 1, the
// raster has more than kMaxImagePixels pixels or cannot be allocated, or the
// computation was cancelled. Kriging throws NumericException when there are
// no samples and SizeLimitException when there are too many; a worker's
// std::bad_alloc reaches the caller.
std::optional<ZoneGrid> ComputeRaster(const std::vector<SamplePoint>& samples, int width,
                                      int height, int method, int rangeLow, int rangeHigh,
                                      ProgressSink* progress = nullptr, int threads = 0);

// The running minimum and maximum over the nodes in row-major order: both
// start at the first node, follow each node, and whenever they are equal
// after a node they become rangeLow and rangeHigh.
void RasterMinMax(const float* values, std::size_t count, int rangeLow, int rangeHigh,
                  float& minimum, float& maximum);

}  // namespace corvane
