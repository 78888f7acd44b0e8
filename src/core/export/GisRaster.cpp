#include "export/GisRaster.h"

#include <algorithm>
#include <string>

#include "contour/CContour.h"
#include "contour/GridInfo.h"
#include "platform/BufferedTextWriter.h"

namespace corvane {

void RasterGeoreference::GeoTransform(double out[6]) const {
    out[0] = firstX - dx / 2.0;
    out[1] = dx;
    out[2] = 0.0;
    out[3] = topY + dy / 2.0;
    out[4] = 0.0;
    out[5] = -dy;
}

RasterGeoreference ChartRasterInMetres(const ZoneRecord& zone, const ChartRasterInput& in,
                                       int cellSize, int rows) {
    RasterGeoreference g;
    g.dx = std::max(zone.spacingX, 1) / 100.0 / cellSize;
    g.dy = std::max(zone.spacingY, 1) / 100.0 / cellSize;
    const int centre = cellSize / 2;  // of a cell, as the layout takes it
    g.firstX = (in.originX - centre) * g.dx;
    g.topY = -(in.originY - centre) * g.dy;
    g.rows = rows;
    return g;
}

void WriteEsriAsciiGrid(BufferedTextWriter& text, const ZoneGrid& grid,
                        const RasterGeoreference* metres) {
    text.Text("ncols " + std::to_string(grid.cols) + "\nnrows " + std::to_string(grid.rows) + "\n");
    if (metres != nullptr) {
        const auto field = [&](const char* name, double v) {
            text.Text(name);
            text.General(v, 9);
            text.Char('\n');
        };
        field("xllcenter ", metres->firstX);
        field("yllcenter ", metres->BottomY());
        if (metres->dx == metres->dy) {
            field("cellsize ", metres->dx);
        } else {
            field("dx ", metres->dx);
            field("dy ", metres->dy);
        }
    } else {
        text.Text("xllcorner 0\nyllcorner 0\ncellsize 1\n");
    }
    text.Text("NODATA_value -9999\n");
    for (int r = 0; r < grid.rows; ++r) {
        const float* row = grid.Row(r);
        for (int c = 0; c < grid.cols; ++c) {
            if (c > 0) {
                text.Char(' ');
            }
            text.Fixed6(row[c]);
        }
        text.Char('\n');
    }
}

void WriteContourGeoJson(BufferedTextWriter& text, const CContour& contour, const GridInfo& info,
                         int spacingX, int spacingY, bool metres) {
    const double nodeDx = (info.xmax - info.xmin) / static_cast<double>(info.cols - 1);
    const double nodeDy = (info.ymax - info.ymin) / static_cast<double>(info.rows - 1);
    const double stepX = std::max(spacingX, 1) / 100.0;
    const double stepY = std::max(spacingY, 1) / 100.0;
    auto coordinate = [&](const CurvePoint& p) {
        text.Char('[');
        if (!metres) {
            text.General(p.x, 9);
            text.Char(',');
            text.General(p.y, 9);
        } else {
            const double col = nodeDx > 0 ? (p.x - info.xmin) / nodeDx : 0.0;
            const double row = nodeDy > 0 ? (p.y - info.ymin) / nodeDy : 0.0;
            text.Fixed(col * stepX, 6);
            text.Char(',');
            text.Fixed(-(info.rows - 1 - row) * stepY, 6);
        }
        text.Char(']');
    };

    text.Text("{\"type\":\"FeatureCollection\",\"features\":[");
    bool firstFeature = true;
    for (std::size_t k = 0; k < contour.Lines().size(); ++k) {
        const float level = contour.GetLevel(static_cast<int>(k));
        for (const ContourCurve& curve : contour.Lines()[k]) {
            const bool closed = curve.size() > 2 && curve.front() == curve.back();
            text.Text(firstFeature ? "\n" : ",\n");
            firstFeature = false;
            text.Text("{\"type\":\"Feature\",\"properties\":{\"level\":");
            text.General(level, 9);
            text.Text(closed ? ",\"closed\":true" : ",\"closed\":false");
            text.Text("},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[");
            for (std::size_t p = 0; p < curve.size(); ++p) {
                if (p > 0) {
                    text.Char(',');
                }
                coordinate(curve[p]);
            }
            text.Text("]}}");
        }
    }
    text.Text("\n]}\n");
}

}  // namespace corvane
