#pragma once

#include "charts/ChartRaster.h"
#include "document/ZoneGrid.h"
#include "document/ZoneRecord.h"

namespace corvane {

class BufferedTextWriter;
class CContour;
struct GridInfo;

// Where a chart raster lies on the member, in metres: x to the right, y
// upward, the first row of measuring positions at y = 0 and the member below
// it. Each pixel's centre lies where its value was interpolated; one cell of
// cellSize pixels spans one raster step. Row 0 of the raster is the top row.
struct RasterGeoreference {
    double firstX = 0.0;  // centre of column 0
    double topY = 0.0;    // centre of row 0
    double dx = 1.0;      // metres per pixel
    double dy = 1.0;
    int rows = 0;

    double BottomY() const { return topY - (rows - 1) * dy; }
    // The six coefficients of an affine geotransform from the top-left corner
    // of the top-left pixel: x0, dx, 0, y0, 0, -dy.
    void GeoTransform(double out[6]) const;
};

RasterGeoreference ChartRasterInMetres(const ZoneRecord& zone, const ChartRasterInput& in,
                                       int cellSize, int rows);

// The raster as an ESRI ASCII grid: in metres with `metres`, else in pixels
// from (0, 0) with cells of 1.
void WriteEsriAsciiGrid(BufferedTextWriter& text, const ZoneGrid& grid,
                        const RasterGeoreference* metres);

// The traced isolines of a contour map as a GeoJSON FeatureCollection of
// LineStrings in tracing order, each with its level and whether it closes.
// In metres (node (i, j) of the measuring grid at column j and row
// rows - 1 - i of the positions, spacings in cm) with `metres`, else in the
// grid's own coordinates.
void WriteContourGeoJson(BufferedTextWriter& text, const CContour& contour, const GridInfo& info,
                         int spacingX, int spacingY, bool metres);

}  // namespace corvane
