#include "charts/RasterColouring.h"

#include <cstring>

#include "charts/ChartImage.h"

// The vectors below never cross a function boundary that is not inlined
// (every helper is always_inline and internal), so the ABI note GCC gives
// for 32-byte vectors in code built without AVX does not concern us.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace corvane {
namespace {

// Band lists longer than this are coloured value by value.
constexpr int kMaxVectorBands = 16;

// `Lanes` values at a time: 4 in an SSE register, which every x86-64 has,
// or 8 in an AVX2 register where the processor has one.
template <int Lanes>
struct Lanes_;
template <>
struct Lanes_<4> {
    using Floats = float __attribute__((vector_size(16)));
    using Ints = std::int32_t __attribute__((vector_size(16)));
};
template <>
struct Lanes_<8> {
    using Floats = float __attribute__((vector_size(32)));
    using Ints = std::int32_t __attribute__((vector_size(32)));
};

template <typename V>
[[gnu::always_inline]] inline V Load(const float* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename V>
[[gnu::always_inline]] inline void Store(std::uint32_t* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

template <typename V, typename T>
[[gnu::always_inline]] inline V Splat(T x) {
    return V{} + x;
}

template <typename F, typename I>
[[gnu::always_inline]] inline F Abs(F v) {
    I bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits &= 0x7FFFFFFF;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

template <typename I>
[[gnu::always_inline]] inline I Pixels(I r, I g, I b) {
    return Splat<I>(static_cast<std::int32_t>(0xFF000000u)) | (r << 16) | (g << 8) | b;
}

// A channel from `from` to `to` at the fractions f: from + trunc((to - from) x f).
template <typename F, typename I>
[[gnu::always_inline]] inline I Channel(I from, I to, F f) {
    return (from + __builtin_convertvector(__builtin_convertvector(to - from, F) * f, I)) & 0xFF;
}

// Whole groups of `Lanes` values; returns how many values it coloured.
template <int Lanes>
[[gnu::always_inline]] inline int SimulatedGroups(const SimulatedColours& colours,
                                                  const float* values, std::uint32_t* out,
                                                  int count) {
    using F = typename Lanes_<Lanes>::Floats;
    using I = typename Lanes_<Lanes>::Ints;
    const RampSampler& ramp = colours.Ramp();
    const ColorScheme& scheme = ramp.Scheme();
    const int n = scheme.count;
    if (n < 2 || !(ramp.MaxValue() > ramp.MinValue())) {
        return 0;
    }
    const F minV = Splat<F>(ramp.MinValue());
    const F maxV = Splat<F>(ramp.MaxValue());
    const I nanPixel = Splat<I>(static_cast<std::int32_t>(PixelOf(scheme.colors[0])));
    int c = 0;
    for (; c + Lanes <= count; c += Lanes) {
        F v = Load<F>(values + c);
        if (colours.PotentialTest()) {
            if (colours.Reversed()) {
                v = -v - 400.0f;
            }
        } else {
            v = Abs<F, I>(v);
        }
        const I isNan = v != v;
        v = v < minV ? minV : v;
        v = v > maxV ? maxV : v;
        // The first segment whose upper bound is not below the value.
        I seg = Splat<I>(0);
        for (int j = 1; j + 1 < n; ++j) {
            seg -= ramp.Bound(j) < v;
        }
        F lo = Splat<F>(ramp.Bound(0)), hi = Splat<F>(ramp.Bound(1));
        I r0 = Splat<I>(RedOf(scheme.colors[0])), g0 = Splat<I>(GreenOf(scheme.colors[0])),
          b0 = Splat<I>(BlueOf(scheme.colors[0]));
        I r1 = Splat<I>(RedOf(scheme.colors[1])), g1 = Splat<I>(GreenOf(scheme.colors[1])),
          b1 = Splat<I>(BlueOf(scheme.colors[1]));
        for (int s = 1; s + 1 < n; ++s) {
            const I at = seg == s;
            const COLORREF a = scheme.colors[static_cast<std::size_t>(s)];
            const COLORREF b = scheme.colors[static_cast<std::size_t>(s + 1)];
            lo = at ? Splat<F>(ramp.Bound(s)) : lo;
            hi = at ? Splat<F>(ramp.Bound(s + 1)) : hi;
            r0 = at ? Splat<I>(RedOf(a)) : r0;
            g0 = at ? Splat<I>(GreenOf(a)) : g0;
            b0 = at ? Splat<I>(BlueOf(a)) : b0;
            r1 = at ? Splat<I>(RedOf(b)) : r1;
            g1 = at ? Splat<I>(GreenOf(b)) : g1;
            b1 = at ? Splat<I>(BlueOf(b)) : b1;
        }
        const F f = hi == lo ? Splat<F>(0.0f) : (v - lo) / (hi - lo);
        const I pixels = Pixels(Channel(r0, r1, f), Channel(g0, g1, f), Channel(b0, b1, f));
        Store(out + c, isNan ? nanPixel : pixels);
    }
    return c;
}

// With ascending bounds a value clamped into them lies in band
// 1 + (the bounds 1..n-2 not above it), the first band never.
template <int Lanes>
[[gnu::always_inline]] inline int BandGroups(const BandColours& colours, const float* values,
                                             std::uint32_t* out, int count) {
    using F = typename Lanes_<Lanes>::Floats;
    using I = typename Lanes_<Lanes>::Ints;
    const std::vector<float>& bounds = colours.Bounds();
    const std::vector<COLORREF>& table = colours.Colours();
    const int n = static_cast<int>(bounds.size());
    bool ascending = true;
    for (int i = 1; i < n; ++i) {
        ascending = ascending &&
                    bounds[static_cast<std::size_t>(i - 1)] < bounds[static_cast<std::size_t>(i)];
    }
    if (n < 2 || n > kMaxVectorBands || !ascending) {
        return 0;
    }
    const F low = Splat<F>(bounds.front());
    const F high = Splat<F>(bounds.back());
    const I white = Splat<I>(static_cast<std::int32_t>(PixelOf(kWhite)));
    int c = 0;
    for (; c + Lanes <= count; c += Lanes) {
        F v = Load<F>(values + c);
        if (!colours.PotentialTest()) {
            v = Abs<F, I>(v);
        }
        const I isNan = v != v;
        v = v < low ? low : v;
        v = v > high ? high : v;
        I band = Splat<I>(1);
        for (int i = 1; i + 1 < n; ++i) {
            band -= bounds[static_cast<std::size_t>(i)] <= v;
        }
        I pixels = Splat<I>(static_cast<std::int32_t>(PixelOf(table[1])));
        for (int b = 2; b < n; ++b) {
            pixels = band == b ? Splat<I>(static_cast<std::int32_t>(
                                     PixelOf(table[static_cast<std::size_t>(b)])))
                               : pixels;
        }
        Store(out + c, isNan ? white : pixels);
    }
    return c;
}

[[gnu::target("avx2")]] int SimulatedGroupsAvx2(const SimulatedColours& colours,
                                                const float* values, std::uint32_t* out,
                                                int count) {
    return SimulatedGroups<8>(colours, values, out, count);
}

[[gnu::target("avx2")]] int BandGroupsAvx2(const BandColours& colours, const float* values,
                                           std::uint32_t* out, int count) {
    return BandGroups<8>(colours, values, out, count);
}

bool HasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

}  // namespace

void ColourSimulatedRow(const SimulatedColours& colours, const float* values, std::uint32_t* out,
                        int count, bool wide) {
    int c = wide && HasAvx2() ? SimulatedGroupsAvx2(colours, values, out, count)
                              : SimulatedGroups<4>(colours, values, out, count);
    for (; c < count; ++c) {
        out[c] = PixelOf(colours(values[c]));
    }
}

void ColourBandRow(const BandColours& colours, const float* values, std::uint32_t* out, int count,
                   bool wide) {
    int c = wide && HasAvx2() ? BandGroupsAvx2(colours, values, out, count)
                              : BandGroups<4>(colours, values, out, count);
    for (; c < count; ++c) {
        out[c] = PixelOf(colours(values[c]));
    }
}

}  // namespace corvane
