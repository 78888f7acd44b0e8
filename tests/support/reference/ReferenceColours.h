#pragma once

// Plain reference colour and class rules, written from the rules directly.

#include <cmath>
#include <cstdlib>
#include <vector>

#include "contour/ColorRef.h"

namespace corvane::reference {

struct Rgb {
    int r, g, b;
};

inline const std::vector<std::vector<Rgb>>& Schemes() {
    static const std::vector<std::vector<Rgb>> s = {
        {{0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 0}},
        {{255, 255, 255}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 0}, {128, 0, 60}},
        {{0, 255, 255}, {0, 0, 0}, {255, 255, 0}},
        {{255, 255, 255}, {0, 0, 255}, {0, 0, 0}, {255, 0, 0}, {255, 255, 0}},
        {{0, 67, 0}, {0, 255, 0}, {255, 255, 255}, {0, 0, 255}, {0, 62, 130}},
        {{0, 255, 0}, {255, 0, 0}},
        {{0, 255, 0}, {255, 255, 0}, {255, 0, 0}},
        {{0, 255, 0}, {0, 100, 0}},
        {{255, 255, 0}, {100, 100, 0}},
        {{255, 0, 0}, {100, 0, 0}},
    };
    return s;
}

inline COLORREF Ramp(float value, float maxValue, float minValue, int scheme) {
    scheme = scheme < 0 ? 0 : (scheme > 10 ? 10 : scheme);
    value = value < minValue ? minValue : (value > maxValue ? maxValue : value);
    const auto& c = Schemes()[static_cast<std::size_t>(scheme)];
    const int n = static_cast<int>(c.size());
    for (int i = 0; i < n - 1; ++i) {
        const float lo =
            minValue + static_cast<float>(i) * (maxValue - minValue) / static_cast<float>(n - 1);
        const float hi = minValue + static_cast<float>(i + 1) * (maxValue - minValue) /
                                        static_cast<float>(n - 1);
        if (lo <= value && value <= hi) {
            const float f = hi == lo ? 0.0f : (value - lo) / (hi - lo);
            const Rgb a = c[static_cast<std::size_t>(i)], b = c[static_cast<std::size_t>(i + 1)];
            const int r = a.r + static_cast<int>(static_cast<float>(b.r - a.r) * f);
            const int g = a.g + static_cast<int>(static_cast<float>(b.g - a.g) * f);
            const int bl = a.b + static_cast<int>(static_cast<float>(b.b - a.b) * f);
            return MakeRgb(r, g, bl);
        }
    }
    return MakeRgb(c[0].r, c[0].g, c[0].b);
}

// potential: glyph by the ladder of bounds below rangeHigh.
inline int Glyph(bool potential, int high, int low, int v) {
    if (potential) {
        const int step = static_cast<int>((high - low) / 7.0);
        if (v > 0)
            return 0;
        if (v > high)
            return 1;
        if (v > high - step)
            return 2;
        if (v > high - 2 * step)
            return 3;
        if (v > high - 3 * step)
            return 4;
        if (v > high - 4 * step)
            return 5;
        if (v > high - 5 * step)
            return 6;
        if (v > high - 6 * step)
            return 7;
        if (v > low)
            return 8;
        return 9;
    }
    const int step = (high - low) / 8;
    const int a = std::abs(v);
    if (a < low)
        return 0;
    for (int g = 1; g <= 7; ++g) {
        if (a < g * step + low)
            return g;
    }
    if (a < high)
        return 8;
    return 9;
}

inline int SpectrumClass(bool potential, int high, int low, int v) {
    if (potential) {
        if (v >= 0)
            return 0;
        const double step = (high - low) / 7.0;
        for (int k = 0; k <= 7; ++k) {
            if (high - k * step < v)
                return k + 1;
        }
        return 9;
    }
    const double step = (high - low) / 8.0;
    const int a = std::abs(v);
    if (a <= low)
        return 0;
    for (int k = 0; k <= 8; ++k) {
        if (high - k * step < a)
            return 9 - k;
    }
    return 0;
}

inline COLORREF SpectrumColour(bool potential, int high, int low, int v) {
    const int c = SpectrumClass(potential, high, low, v);
    if (c <= 4)
        return Ramp(static_cast<float>(c), 4.0f, 0.0f, 8);
    if (potential) {
        if (c <= 7)
            return Ramp(static_cast<float>(c - 5), 3.0f, 0.0f, 9);
        return Ramp(static_cast<float>(c - 8), 2.0f, 0.0f, 10);
    }
    if (c <= 6)
        return Ramp(static_cast<float>(c - 5), 2.0f, 0.0f, 9);
    return Ramp(static_cast<float>(c - 7), 3.0f, 0.0f, 10);
}

inline COLORREF Band(float v, const std::vector<float>& b, float rmin, float rmax, bool potential,
                     int scheme, bool reversed) {
    const int n = static_cast<int>(b.size());
    if (n < 1)
        return MakeRgb(255, 255, 255);
    if (!potential)
        v = std::fabs(v);
    v = v < b[0]
            ? b[0]
            : (v > b[static_cast<std::size_t>(n - 1)] ? b[static_cast<std::size_t>(n - 1)] : v);
    float lower = rmin, upper = 0.0f;
    int found = -1;
    for (int i = 0; i < n; ++i) {
        upper = b[static_cast<std::size_t>(i)];
        if (lower <= v && (v < upper || (i == n - 1 && v == upper))) {
            found = i;
            break;
        }
        lower = upper;
    }
    if (found < 0) {
        if (!(lower <= v && v <= rmax))
            return MakeRgb(255, 255, 255);
        upper = rmax;
    }
    const int mid = static_cast<int>((lower + upper) / 2.0f);
    if (potential) {
        return reversed ? Ramp(static_cast<float>(-mid - 400), 0.0f, -400.0f, scheme)
                        : Ramp(static_cast<float>(mid), 0.0f, -400.0f, scheme);
    }
    return Ramp(static_cast<float>(std::abs(mid)), 250.0f, 0.0f, scheme);
}

inline COLORREF Simulated(float v, bool potential, int scheme, bool reversed) {
    if (potential) {
        return reversed ? Ramp(-v - 400.0f, 0.0f, -400.0f, scheme) : Ramp(v, 0.0f, -400.0f, scheme);
    }
    return Ramp(std::fabs(v), 250.0f, 0.0f, scheme);
}

// The contour colour table of a scheme: eleven anchors sampled from the
// ramp, looked up with the sum truncated.
inline COLORREF TableColour(float value, float minValue, float maxValue, int scheme,
                            bool reversed) {
    float pos[11];
    COLORREF col[11];
    for (int k = 0; k <= 10; ++k) {
        pos[k] = static_cast<float>(k * 10) / 100.0f;
        col[k] = Ramp(static_cast<float>(reversed ? 10 - k : k), 10.0f, 0.0f, scheme);
    }
    value = value < minValue ? minValue : (value > maxValue ? maxValue : value);
    const float t = maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
    if (t <= pos[0])
        return col[0];
    for (int k = 1; k <= 10; ++k) {
        if (pos[k] == t)
            return col[k];
        if (pos[k] > t) {
            const float f = (t - pos[k - 1]) / (pos[k] - pos[k - 1]);
            auto ch = [f](int a, int b) {
                return static_cast<int>(static_cast<float>(a) + static_cast<float>(b - a) * f);
            };
            return MakeRgb(ch(RedOf(col[k - 1]), RedOf(col[k])),
                           ch(GreenOf(col[k - 1]), GreenOf(col[k])),
                           ch(BlueOf(col[k - 1]), BlueOf(col[k])));
        }
    }
    return col[10];
}

}  // namespace corvane::reference
