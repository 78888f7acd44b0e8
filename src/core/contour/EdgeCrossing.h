#pragma once

namespace corvane {

// Marks an edge without a crossing, or one a line has already passed.
inline constexpr float kNoCrossing = -2.0f;

// A node equal to the level counts as this much higher, so that no node lies
// on the level: every node is above or below it, and a crossing lies strictly
// inside its edge.
inline constexpr double kLevelRaise = 0.001;

// Where `level` crosses the edge from a node of value h0 to one of value h1,
// as a fraction of the edge from h0 (0..1), or kNoCrossing when both nodes,
// after the raise, lie on the same side of the level.
inline float EdgeCrossing(float h0, float h1, float level) {
    const double v = level;
    const double a = h0 == level ? h0 + kLevelRaise : h0;
    const double b = h1 == level ? h1 + kLevelRaise : h1;
    if ((a > v) == (b > v)) {
        return kNoCrossing;
    }
    return static_cast<float>((v - a) / (b - a));
}

inline bool EdgeHasCrossing(float entry) {
    return entry != kNoCrossing && entry >= 0.0f && entry <= 1.0f;
}

}  // namespace corvane
