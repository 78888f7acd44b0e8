#pragma once

#include <array>

#include "contour/ColorRef.h"

namespace corvane {

// One colour ramp: up to five anchor colours from the low end to the high end.
struct ColorScheme {
    int count = 0;
    std::array<COLORREF, 5> colors{};
};

inline constexpr int kSchemeCount = 11;
// Schemes 0..7 can be chosen by the user; 8..10 are the fixed class colours
// of the data colour spectrum.
inline constexpr int kUserSchemeCount = 8;
inline constexpr int kDefaultScheme = 6;

const ColorScheme& GetColorScheme(int scheme);

// Samples scheme `scheme` (clamped to 0..10) at `value` between minValue and
// maxValue (value clamped into that range), per channel, truncating the
// increment before adding it to the lower anchor.
COLORREF GetRampColor(float value, float maxValue, float minValue, int scheme);

// GetRampColor with the range and scheme fixed: the segment bounds are
// worked out once, so sampling a whole raster costs little. Gives exactly
// what GetRampColor gives.
class RampSampler {
public:
    RampSampler(float maxValue, float minValue, int scheme);
    COLORREF operator()(float value) const;

    const ColorScheme& Scheme() const { return scheme_; }
    // Lower bound of segment i (i < count - 1); the maximum at count - 1.
    float Bound(int i) const { return bounds_[static_cast<std::size_t>(i)]; }
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }

private:
    const ColorScheme& scheme_;
    float maxValue_;
    float minValue_;
    std::array<float, 5> bounds_{};  // lower bound of segment i, upper bound of the last
};

}  // namespace corvane
