#pragma once

#include <string>

#include "contour/ContourCanvas.h"

namespace corvane {

struct ChartModel;
struct ProjectHeader;
struct ZoneRecord;

// Where the mouse has been on a chart: the cell under it and the selected
// cell (data charts), the cursor and the static marker in chart
// coordinates (contour map and spectra; -1 = not set).
struct ChartPointer {
    int hotCell = -1;
    int selectedCell = -1;
    IntPoint cursor{-1, -1};
    IntPoint marker{-1, -1};
    float cursorValue = 0.0f;   // contour map: level of the isoline nearest the cursor
    float markerValue = -1.0f;  // and at the marker
};

// What the readout bar shows: cursor and marker positions in cm (-1 =
// empty), the marker's value in mV and its judgement text.
struct Readouts {
    int cursorX = -1;
    int cursorY = -1;
    int markerX = -1;
    int markerY = -1;
    int value = 0;
    std::string text;

    friend bool operator==(const Readouts&, const Readouts&) = default;
};

// Updates the readouts from the pointer. Data charts take the points under
// the hot and selected cells; the contour map converts pixels to cm by the
// node step; the spectra do so only inside their raster and read the
// marker's value from it. A position that is not set leaves its readouts
// as they were (except on the data charts, which start afresh).
void UpdateReadouts(Readouts& readouts, const ChartModel& model, const ZoneRecord& zone,
                    const ProjectHeader& header, const ChartPointer& pointer);

// A position readout: "%dcm", or empty when negative.
std::string CentimetreText(int value);

}  // namespace corvane
