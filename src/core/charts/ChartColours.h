#pragma once

#include <cstdint>
#include <vector>

#include "contour/ColorRef.h"
#include "contour/ColorSchemes.h"

namespace corvane {

struct ZoneRecord;

// What the glyphs and class colours of a zone depend on: its test type and
// colour range (mV).
struct ValueRange {
    bool potentialTest = true;
    int high = -50;
    int low = -400;
};
ValueRange ValueRangeOf(const ZoneRecord& zone);

// Data icons: ten 8 x 8 glyphs, one byte per row, top row first, the most
// significant bit leftmost; a set bit is ink.
inline constexpr int kGlyphCount = 10;
const std::uint8_t* GlyphRows(int glyph);  // glyph clamped to 0..9

// The glyph of a value for the zone's test type and colour range.
int GlyphIndex(const ValueRange& range, int value);
int GlyphIndex(const ZoneRecord& zone, int value);

// Whether pixel (px, py) of a cell of cellSize pixels is ink in the glyph.
bool GlyphInk(int glyph, int px, int py, int cellSize);

// Data colour spectrum: the class 0..9 of a value and its colour.
inline constexpr int kSpectrumClassCount = 10;
int SpectrumClass(const ValueRange& range, int value);
int SpectrumClass(const ZoneRecord& zone, int value);
COLORREF SpectrumClassColour(bool potentialTest, int spectrumClass);
COLORREF SpectrumColour(const ValueRange& range, int value);
COLORREF SpectrumColour(const ZoneRecord& zone, int value);

// Zone colour spectrum: the colour of the band between segment bounds that
// holds a raster value. The colour of each band is worked out once.
class BandColours {
public:
    BandColours(std::vector<float> bounds, float rasterMin, float rasterMax, bool potentialTest,
                int scheme, bool reversed);
    COLORREF operator()(float value) const;

    const std::vector<float>& Bounds() const { return bounds_; }
    // The band colours: below bound i, the last one above the last bound.
    const std::vector<COLORREF>& Colours() const { return colours_; }
    bool PotentialTest() const { return potentialTest_; }

private:
    std::vector<float> bounds_;
    float rasterMin_;
    float rasterMax_;
    bool potentialTest_;
    std::vector<COLORREF> colours_;  // band below bound i; the last one above the last bound
};

COLORREF BandColour(float value, const std::vector<float>& bounds, float rasterMin, float rasterMax,
                    bool potentialTest, int scheme, bool reversed);

// Simulated colour spectrum: a raster value coloured continuously.
class SimulatedColours {
public:
    SimulatedColours(bool potentialTest, int scheme, bool reversed);
    COLORREF operator()(float value) const;

    bool PotentialTest() const { return potentialTest_; }
    bool Reversed() const { return reversed_; }
    const RampSampler& Ramp() const { return ramp_; }

private:
    bool potentialTest_;
    bool reversed_;
    RampSampler ramp_;
};

COLORREF SimulatedColour(float value, bool potentialTest, int scheme, bool reversed);

}  // namespace corvane
