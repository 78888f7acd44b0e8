#pragma once

#include <cstdint>

#include "charts/ChartColours.h"

namespace corvane {

// Colour one row of raster values into 0xFFRRGGBB pixels: exactly what the
// colour functions give value by value, four values at a time (the same
// single-precision operations in the same order, so the same bits).
void ColourSimulatedRow(const SimulatedColours& colours, const float* values, std::uint32_t* out,
                        int count);
void ColourBandRow(const BandColours& colours, const float* values, std::uint32_t* out, int count);

}  // namespace corvane
