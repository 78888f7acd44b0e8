#include "contour/ColorSchemes.h"

namespace corvane {
namespace {

constexpr std::array<ColorScheme, kSchemeCount> kSchemes{{
    {5,
     {MakeRgb(0, 0, 0), MakeRgb(0, 0, 255), MakeRgb(0, 255, 0), MakeRgb(255, 0, 0),
      MakeRgb(255, 255, 0)}},
    {2, {MakeRgb(255, 255, 255), MakeRgb(0, 0, 0)}},
    {5,
     {MakeRgb(0, 0, 0), MakeRgb(0, 0, 255), MakeRgb(0, 255, 255), MakeRgb(255, 0, 0),
      MakeRgb(128, 0, 60)}},
    {3, {MakeRgb(0, 255, 255), MakeRgb(0, 0, 0), MakeRgb(255, 255, 0)}},
    {5,
     {MakeRgb(255, 255, 255), MakeRgb(0, 0, 255), MakeRgb(0, 0, 0), MakeRgb(255, 0, 0),
      MakeRgb(255, 255, 0)}},
    {5,
     {MakeRgb(0, 67, 0), MakeRgb(0, 255, 0), MakeRgb(255, 255, 255), MakeRgb(0, 0, 255),
      MakeRgb(0, 62, 130)}},
    {2, {MakeRgb(0, 255, 0), MakeRgb(255, 0, 0)}},
    {3, {MakeRgb(0, 255, 0), MakeRgb(255, 255, 0), MakeRgb(255, 0, 0)}},
    {2, {MakeRgb(0, 255, 0), MakeRgb(0, 100, 0)}},
    {2, {MakeRgb(255, 255, 0), MakeRgb(100, 100, 0)}},
    {2, {MakeRgb(255, 0, 0), MakeRgb(100, 0, 0)}},
}};

int Channel(int c0, int c1, float f) {
    return (c0 + static_cast<int>(static_cast<float>(c1 - c0) * f)) & 0xFF;
}

}  // namespace

const ColorScheme& GetColorScheme(int scheme) {
    if (scheme < 0) {
        scheme = 0;
    }
    if (scheme >= kSchemeCount) {
        scheme = kSchemeCount - 1;
    }
    return kSchemes[static_cast<std::size_t>(scheme)];
}

COLORREF GetRampColor(float value, float maxValue, float minValue, int scheme) {
    const ColorScheme& s = GetColorScheme(scheme);
    if (value < minValue) {
        value = minValue;
    }
    if (value > maxValue) {
        value = maxValue;
    }
    const int n = s.count;
    for (int i = 0; i + 1 < n; ++i) {
        const float lo =
            minValue + static_cast<float>(i) * (maxValue - minValue) / static_cast<float>(n - 1);
        const float hi = minValue + static_cast<float>(i + 1) * (maxValue - minValue) /
                                        static_cast<float>(n - 1);
        if (lo <= value && value <= hi) {
            // An empty range would divide 0 by 0: its value is the lower anchor.
            const float f = hi == lo ? 0.0f : (value - lo) / (hi - lo);
            const COLORREF c0 = s.colors[static_cast<std::size_t>(i)];
            const COLORREF c1 = s.colors[static_cast<std::size_t>(i + 1)];
            return MakeRgb(Channel(RedOf(c0), RedOf(c1), f), Channel(GreenOf(c0), GreenOf(c1), f),
                           Channel(BlueOf(c0), BlueOf(c1), f));
        }
    }
    // Only a NaN value or an inverted range gets here.
    return s.colors[0];
}

}  // namespace corvane
