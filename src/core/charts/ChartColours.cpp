#include "charts/ChartColours.h"

#include <cmath>
#include <cstdlib>

#include "contour/ColorSchemes.h"
#include "document/ZoneRecord.h"

namespace corvane {
namespace {

constexpr std::uint8_t kGlyphs[kGlyphCount][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x08, 0x14, 0x08, 0x00},
    {0x00, 0x00, 0x00, 0x10, 0x10, 0x7C, 0x10, 0x10},
    {0x00, 0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00},
    {0x00, 0x00, 0x3C, 0x24, 0x24, 0x3C, 0x00, 0x00},
    {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00},
    {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF},
    {0xFF, 0xFF, 0xC3, 0xC3, 0xC3, 0xC3, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xE7, 0xE7, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
};

COLORREF Ramp(float v, float high, float low, int scheme) {
    return GetRampColor(v, high, low, scheme);
}

// The colour of the band from `lower` to `upper`: its middle, truncated.
COLORREF MidColour(float lower, float upper, bool potentialTest, int scheme, bool reversed) {
    const float mid = std::trunc((lower + upper) / 2.0f);
    if (potentialTest) {
        return reversed ? Ramp(-mid - 400.0f, 0.0f, -400.0f, scheme)
                        : Ramp(mid, 0.0f, -400.0f, scheme);
    }
    return Ramp(std::fabs(mid), 250.0f, 0.0f, scheme);
}

}  // namespace

ValueRange ValueRangeOf(const ZoneRecord& zone) {
    return {zone.IsPotentialTest(), zone.rangeHigh, zone.rangeLow};
}

int GlyphIndex(const ZoneRecord& zone, int value) {
    return GlyphIndex(ValueRangeOf(zone), value);
}

int SpectrumClass(const ZoneRecord& zone, int value) {
    return SpectrumClass(ValueRangeOf(zone), value);
}

COLORREF SpectrumColour(const ZoneRecord& zone, int value) {
    return SpectrumColour(ValueRangeOf(zone), value);
}

const std::uint8_t* GlyphRows(int glyph) {
    if (glyph < 0) {
        glyph = 0;
    }
    if (glyph >= kGlyphCount) {
        glyph = kGlyphCount - 1;
    }
    return kGlyphs[glyph];
}

int GlyphIndex(const ValueRange& range, int v) {
    const int high = range.high;
    const int low = range.low;
    if (range.potentialTest) {
        const int step = static_cast<int>((high - low) / 7.0);
        if (v > 0) {
            return 0;
        }
        if (v > high) {
            return 1;
        }
        for (int k = 3; k <= 9; ++k) {
            const int bound = k == 9 ? low : high - (k - 2) * step;
            if (v > bound) {
                return k - 1;
            }
        }
        return 9;
    }
    const int step = (high - low) / 8;
    const int a = std::abs(v);
    if (a < low) {
        return 0;
    }
    for (int k = 2; k <= 9; ++k) {
        const int bound = k == 9 ? high : (k - 1) * step + low;
        if (a < bound) {
            return k - 1;
        }
    }
    return 9;
}

bool GlyphInk(int glyph, int px, int py, int cellSize) {
    if (cellSize <= 0) {
        return false;
    }
    const int gx = static_cast<int>(static_cast<double>(px) / cellSize * 8);
    const int gy = static_cast<int>(static_cast<double>(py) / cellSize * 8);
    if (gx < 0 || gx > 7 || gy < 0 || gy > 7) {
        return false;
    }
    return (GlyphRows(glyph)[gy] & (0x80 >> gx)) != 0;
}

int SpectrumClass(const ValueRange& range, int v) {
    const double high = range.high;
    const double low = range.low;
    if (range.potentialTest) {
        const double step = (high - low) / 7.0;
        if (v >= 0) {
            return 0;
        }
        for (int k = 0; k <= 7; ++k) {
            if (high - k * step < v) {
                return k + 1;
            }
        }
        return 9;
    }
    const double step = (high - low) / 8.0;
    const int a = std::abs(v);
    if (a > low) {
        for (int k = 0; k <= 8; ++k) {
            if (high - k * step < a) {
                return 9 - k;
            }
        }
    }
    return 0;
}

COLORREF SpectrumClassColour(bool potentialTest, int c) {
    const float f = static_cast<float>(c);
    if (potentialTest) {
        if (c <= 4) {
            return Ramp(f, 4.0f, 0.0f, 8);
        }
        if (c <= 7) {
            return Ramp(f - 5, 3.0f, 0.0f, 9);
        }
        return Ramp(f - 8, 2.0f, 0.0f, 10);
    }
    if (c <= 4) {
        return Ramp(f, 4.0f, 0.0f, 8);
    }
    if (c <= 6) {
        return Ramp(f - 5, 2.0f, 0.0f, 9);
    }
    return Ramp(f - 7, 3.0f, 0.0f, 10);
}

COLORREF SpectrumColour(const ValueRange& range, int v) {
    return SpectrumClassColour(range.potentialTest, SpectrumClass(range, v));
}

BandColours::BandColours(std::vector<float> bounds, float rasterMin, float rasterMax,
                         bool potentialTest, int scheme, bool reversed)
    : bounds_(std::move(bounds)),
      rasterMin_(rasterMin),
      rasterMax_(rasterMax),
      potentialTest_(potentialTest) {
    float lower = rasterMin_;
    for (float upper : bounds_) {
        colours_.push_back(MidColour(lower, upper, potentialTest, scheme, reversed));
        lower = upper;
    }
    colours_.push_back(MidColour(lower, rasterMax_, potentialTest, scheme, reversed));
}

COLORREF BandColours::operator()(float v) const {
    const std::size_t n = bounds_.size();
    if (n < 1) {
        return kWhite;
    }
    if (!potentialTest_) {
        v = std::fabs(v);
    }
    if (v < bounds_.front()) {
        v = bounds_.front();
    }
    if (v > bounds_.back()) {
        v = bounds_.back();
    }
    float lower = rasterMin_;
    for (std::size_t i = 0; i < n; ++i) {
        const float upper = bounds_[i];
        const bool inside = i + 1 == n ? (lower <= v && v <= upper) : (lower <= v && v < upper);
        if (inside) {
            return colours_[i];
        }
        lower = upper;
    }
    // Above the last bound: the band up to the raster's maximum.
    if (lower <= v && v <= rasterMax_) {
        return colours_[n];
    }
    return kWhite;
}

COLORREF BandColour(float v, const std::vector<float>& bounds, float rasterMin, float rasterMax,
                    bool potentialTest, int scheme, bool reversed) {
    return BandColours(bounds, rasterMin, rasterMax, potentialTest, scheme, reversed)(v);
}

SimulatedColours::SimulatedColours(bool potentialTest, int scheme, bool reversed)
    : potentialTest_(potentialTest),
      reversed_(reversed),
      ramp_(potentialTest ? RampSampler(0.0f, -400.0f, scheme)
                          : RampSampler(250.0f, 0.0f, scheme)) {}

COLORREF SimulatedColours::operator()(float v) const {
    if (potentialTest_) {
        return reversed_ ? ramp_(-v - 400.0f) : ramp_(v);
    }
    return ramp_(std::fabs(v));
}

COLORREF SimulatedColour(float v, bool potentialTest, int scheme, bool reversed) {
    return SimulatedColours(potentialTest, scheme, reversed)(v);
}

}  // namespace corvane
