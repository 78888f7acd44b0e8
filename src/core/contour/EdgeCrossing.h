#pragma once

namespace corvane {

// Marks an edge without a crossing, or one a line has already passed.
inline constexpr float kNoCrossing = -2.0f;

// Where `level` crosses the edge from a node of value h0 to one of value h1,
// as a fraction of the edge from h0. A node equal to the level counts as
// 0.001 higher, so the fraction can fall slightly outside 0..1.
inline float EdgeCrossing(float h0, float h1, float level) {
    if (h0 == h1) {
        return kNoCrossing;
    }
    const double d0 = static_cast<double>(level) - h0;
    const double d1 = static_cast<double>(level) - h1;
    const float p = static_cast<float>(d0 * d1);
    if (p > 0.0f) {
        return kNoCrossing;
    }
    if (p < 0.0f) {
        return static_cast<float>(d0 / (static_cast<double>(h1) - h0));
    }
    double a = h0;
    double b = h1;
    if (h0 == level) {
        a += 0.001;
    } else {
        b += 0.001;
    }
    return static_cast<float>((static_cast<double>(level) - a) / (b - a));
}

inline bool EdgeHasCrossing(float entry) {
    return entry != kNoCrossing && entry >= 0.0f && entry <= 1.0f;
}

}  // namespace corvane
