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
    return RampSampler(maxValue, minValue, scheme)(value);
}

RampSampler::RampSampler(float maxValue, float minValue, int scheme)
    : scheme_(GetColorScheme(scheme)), maxValue_(maxValue), minValue_(minValue) {
    const int n = scheme_.count;
    for (int i = 0; i < n; ++i) {
        bounds_[static_cast<std::size_t>(i)] =
            minValue + static_cast<float>(i) * (maxValue - minValue) / static_cast<float>(n - 1);
    }
}

COLORREF RampSampler::operator()(float value) const {
    if (value < minValue_) {
        value = minValue_;
    }
    if (value > maxValue_) {
        value = maxValue_;
    }
    const int n = scheme_.count;
    for (int i = 0; i + 1 < n; ++i) {
        const float lo = bounds_[static_cast<std::size_t>(i)];
        const float hi = bounds_[static_cast<std::size_t>(i + 1)];
        if (lo <= value && value <= hi) {
            // An empty range would divide 0 by 0: its value is the lower anchor.
            const float f = hi == lo ? 0.0f : (value - lo) / (hi - lo);
            const COLORREF c0 = scheme_.colors[static_cast<std::size_t>(i)];
            const COLORREF c1 = scheme_.colors[static_cast<std::size_t>(i + 1)];
            return MakeRgb(Channel(RedOf(c0), RedOf(c1), f), Channel(GreenOf(c0), GreenOf(c1), f),
                           Channel(BlueOf(c0), BlueOf(c1), f));
        }
    }
    // Only a NaN value or an inverted range gets here.
    return scheme_.colors[0];
}

}  // namespace corvane
