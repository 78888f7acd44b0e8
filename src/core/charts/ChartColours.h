#pragma once

#include <cstdint>
#include <vector>

#include "contour/ColorRef.h"

namespace corvane {

struct ZoneRecord;

// Data icons: ten 8 x 8 glyphs, one byte per row, top row first, the most
// significant bit leftmost; a set bit is ink.
inline constexpr int kGlyphCount = 10;
const std::uint8_t* GlyphRows(int glyph);  // glyph clamped to 0..9

// The glyph of a value for the zone's test type and colour range.
int GlyphIndex(const ZoneRecord& zone, int value);

// Whether pixel (px, py) of a cell of cellSize pixels is ink in the glyph.
bool GlyphInk(int glyph, int px, int py, int cellSize);

// Data colour spectrum: the class 0..9 of a value and its colour.
int SpectrumClass(const ZoneRecord& zone, int value);
COLORREF SpectrumColour(const ZoneRecord& zone, int value);

// Zone colour spectrum: the colour of the band between segment bounds that
// holds a raster value.
COLORREF BandColour(float value, const std::vector<float>& bounds, float rasterMin, float rasterMax,
                    bool potentialTest, int scheme, bool reversed);

// Simulated colour spectrum: a raster value coloured continuously.
COLORREF SimulatedColour(float value, bool potentialTest, int scheme, bool reversed);

}  // namespace corvane
