#pragma once

#include <cstdint>

#include "charts/ChartColours.h"

namespace corvane {

// Colour one row of raster values into 0xFFRRGGBB pixels: exactly what the
// colour functions give value by value, eight values at a time where the
// processor has AVX2 and `wide` allows it, else four (the same
// single-precision operations in the same order, so the same bits).
void ColourSimulatedRow(const SimulatedColours& colours, const float* values, std::uint32_t* out,
                        int count, bool wide = true);
void ColourBandRow(const BandColours& colours, const float* values, std::uint32_t* out, int count,
                   bool wide = true);

}  // namespace corvane
