#include "charts/RasterColouring.h"

#include <cstring>

#include "charts/ChartImage.h"

namespace corvane {
namespace {

constexpr int kLanes = 4;  // one SSE register, which every x86-64 has
using Floats = float __attribute__((vector_size(kLanes * sizeof(float))));
using Ints = std::int32_t __attribute__((vector_size(kLanes * sizeof(std::int32_t))));

// Band lists longer than this are coloured value by value.
constexpr int kMaxVectorBands = 16;

Floats Load(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(std::uint32_t* p, Ints v) {
    std::memcpy(p, &v, sizeof v);
}

Floats Abs(Floats v) {
    Ints bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= 0x7FFFFFFF;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

Floats Splat(float f) {
    return Floats{} + f;
}

Ints Splat(std::int32_t i) {
    return Ints{} + i;
}

Ints Pixels(Ints r, Ints g, Ints b) {
    return Splat(static_cast<std::int32_t>(0xFF000000u)) | (r << 16) | (g << 8) | b;
}

}  // namespace

void ColourSimulatedRow(const SimulatedColours& colours, const float* values, std::uint32_t* out,
                        int count) {
    const RampSampler& ramp = colours.Ramp();
    const ColorScheme& scheme = ramp.Scheme();
    const int n = scheme.count;
    const bool vectorOk = n >= 2 && ramp.MaxValue() > ramp.MinValue();
    int c = 0;
    if (vectorOk) {
        const Floats minV = Splat(ramp.MinValue());
        const Floats maxV = Splat(ramp.MaxValue());
        const COLORREF first = scheme.colors[0];
        const Ints nanPixel = Splat(static_cast<std::int32_t>(PixelOf(first)));
        for (; c + kLanes <= count; c += kLanes) {
            Floats v = Load(values + c);
            if (colours.PotentialTest()) {
                if (colours.Reversed()) {
                    v = -v - 400.0f;
                }
            } else {
                v = Abs(v);
            }
            const Ints isNan = v != v;
            v = v < minV ? minV : v;
            v = v > maxV ? maxV : v;
            // The first segment whose upper bound is not below the value.
            Ints seg = Splat(0);
            for (int j = 1; j + 1 < n; ++j) {
                seg -= ramp.Bound(j) < v;
            }
            Floats lo = Splat(ramp.Bound(0)), hi = Splat(ramp.Bound(1));
            Ints r0 = Splat(RedOf(scheme.colors[0])), g0 = Splat(GreenOf(scheme.colors[0])),
                 b0 = Splat(BlueOf(scheme.colors[0]));
            Ints r1 = Splat(RedOf(scheme.colors[1])), g1 = Splat(GreenOf(scheme.colors[1])),
                 b1 = Splat(BlueOf(scheme.colors[1]));
            for (int s = 1; s + 1 < n; ++s) {
                const Ints at = seg == s;
                const COLORREF a = scheme.colors[static_cast<std::size_t>(s)];
                const COLORREF b = scheme.colors[static_cast<std::size_t>(s + 1)];
                lo = at ? Splat(ramp.Bound(s)) : lo;
                hi = at ? Splat(ramp.Bound(s + 1)) : hi;
                r0 = at ? Splat(RedOf(a)) : r0;
                g0 = at ? Splat(GreenOf(a)) : g0;
                b0 = at ? Splat(BlueOf(a)) : b0;
                r1 = at ? Splat(RedOf(b)) : r1;
                g1 = at ? Splat(GreenOf(b)) : g1;
                b1 = at ? Splat(BlueOf(b)) : b1;
            }
            const Floats f = hi == lo ? Splat(0.0f) : (v - lo) / (hi - lo);
            auto channel = [&](Ints from, Ints to) {
                return (from + __builtin_convertvector(
                                   __builtin_convertvector(to - from, Floats) * f, Ints)) &
                       0xFF;
            };
            const Ints pixels = Pixels(channel(r0, r1), channel(g0, g1), channel(b0, b1));
            Store(out + c, isNan ? nanPixel : pixels);
        }
    }
    for (; c < count; ++c) {
        out[c] = PixelOf(colours(values[c]));
    }
}

void ColourBandRow(const BandColours& colours, const float* values, std::uint32_t* out, int count) {
    const std::vector<float>& bounds = colours.Bounds();
    const std::vector<COLORREF>& table = colours.Colours();
    const int n = static_cast<int>(bounds.size());
    bool ascending = true;
    for (int i = 1; i < n; ++i) {
        ascending = ascending &&
                    bounds[static_cast<std::size_t>(i - 1)] < bounds[static_cast<std::size_t>(i)];
    }
    int c = 0;
    // With ascending bounds a value clamped into them lies in band
    // 1 + (the bounds 1..n-2 not above it), the first band never.
    if (n >= 2 && n <= kMaxVectorBands && ascending) {
        const Floats low = Splat(bounds.front());
        const Floats high = Splat(bounds.back());
        const Ints white = Splat(static_cast<std::int32_t>(PixelOf(kWhite)));
        for (; c + kLanes <= count; c += kLanes) {
            Floats v = Load(values + c);
            if (!colours.PotentialTest()) {
                v = Abs(v);
            }
            const Ints isNan = v != v;
            v = v < low ? low : v;
            v = v > high ? high : v;
            Ints band = Splat(1);
            for (int i = 1; i + 1 < n; ++i) {
                band -= bounds[static_cast<std::size_t>(i)] <= v;
            }
            Ints pixels = Splat(static_cast<std::int32_t>(PixelOf(table[1])));
            for (int b = 2; b < n; ++b) {
                pixels = band == b ? Splat(static_cast<std::int32_t>(
                                         PixelOf(table[static_cast<std::size_t>(b)])))
                                   : pixels;
            }
            Store(out + c, isNan ? white : pixels);
        }
    }
    for (; c < count; ++c) {
        out[c] = PixelOf(colours(values[c]));
    }
}

}  // namespace corvane
