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

}  // namespace corvane
