#pragma once

#include <string>
#include <vector>

#include "contour/ColorRef.h"
#include "contour/ContourCanvas.h"

namespace corvane {

struct ChartModel;

// The legend of a chart as positions, texts and colours in the legend's own
// coordinates (its top-left at (0, 0), `height` pixels high).
struct ChartLegend {
    // Data icons and data colour spectrum: ten class rows, top to bottom.
    struct ClassRow {
        int spectrumClass = 0;  // glyph or colour class 0..9
        IntRect sample;         // s x s pixels at x = 20
        int labelX = 0;
        int labelCentreY = 0;
        std::string label;  // empty: no label
    };
    // Zone colour spectrum: one mark per segment bound.
    struct BoundMark {
        int y = 0;
        IntRect fill;  // painted in `colour`, later marks over earlier ones
        COLORREF colour = 0;
        std::string label;
    };
    struct Text {
        int x = 0;
        int y = 0;  // top (topText) or bottom (bottomText) of the text cell
        std::string text;
    };

    int sampleSize = 0;
    int fontHeight = 12;
    std::vector<ClassRow> rows;
    // Contour map and simulated spectrum: a colour bar, one colour per pixel
    // row from its top to its bottom, with the range's ends beside it.
    IntRect bar;
    std::vector<COLORREF> barRows;
    Text topText;
    Text bottomText;
    int barFontHeight = 12;
    std::vector<BoundMark> bounds;
    int boundFontHeight = 12;
};

ChartLegend ComputeLegend(const ChartModel& model, int height);

}  // namespace corvane
