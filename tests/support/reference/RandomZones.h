#pragma once

// Deterministic random zones and samples for the oracle comparisons.

#include <random>
#include <vector>

#include "contour/SamplePoint.h"
#include "document/ZoneRecord.h"

namespace corvane::reference {

// A zone of cols x rows points on a 20 cm raster with smooth potentials plus
// noise; `duplicates` extra points repeat positions already present.
inline ZoneRecord RandomZone(unsigned seed, int cols, int rows, int duplicates = 0,
                             int testType = 0) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-40, 40);
    ZoneRecord z;
    z.testType = testType;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int v =
                static_cast<int>(-250 + 120 * std::sin(c * 0.4) * std::cos(r * 0.3)) + noise(rng);
            z.points.push_back({c * z.spacingX, r * z.spacingY, v});
        }
    }
    for (int d = 0; d < duplicates && !z.points.empty(); ++d) {
        std::uniform_int_distribution<std::size_t> pick(0, z.points.size() - 1);
        PointRecord p = z.points[pick(rng)];
        p.potential += noise(rng);
        p.x += 5;  // same cell, so the same sample position
        z.points.push_back(p);
    }
    return z;
}

// Samples on a lattice of `step` pixels with smooth realistic values.
inline std::vector<SamplePoint> LatticeSamples(int nx, int ny, double step, double offset) {
    std::vector<SamplePoint> s;
    for (int r = 0; r < ny; ++r) {
        for (int c = 0; c < nx; ++c) {
            const double z = -250.0 + 120.0 * std::sin(c * 0.31) * std::cos(r * 0.23) +
                             15.0 * std::sin(c * r * 0.05);
            s.push_back({c * step + offset, r * step + offset, z});
        }
    }
    return s;
}

}  // namespace corvane::reference
