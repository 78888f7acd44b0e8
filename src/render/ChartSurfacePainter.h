#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>

#include "charts/ChartModel.h"

class QPainter;

namespace corvane {
class ProgressSink;
}

namespace render {

// The chart surface of every display item. Positions are in chart
// coordinates (the chart's top-left at (0, 0)); `scroll` is the chart
// position shown at the surface's top-left.

// The window colour the charts are drawn on (the palette's base colour, white
// on every platform theme we run on), the same in the window and off screen.
QColor ChartBackground();

// The whole-chart image of the items drawn from one (data icons, data
// spectrum, the two raster spectra). Null when cancelled, when the item is
// drawn directly, or when the image cannot be allocated.
QImage RenderChartImage(const corvane::ChartModel& model, const QColor& background,
                        corvane::ProgressSink* progress = nullptr);

// The "黑体" font of a data array cell: the largest height from 15 down to
// 6 pixels at which `text` fits the cell, 6 when none does.
QFont DataArrayFont(const QString& text, int cellWidth, int cellHeight);

// The data array: each point's value in "黑体" at the largest height down to
// 6 pixels that fits its cell, inside a dotted border.
void PaintDataArray(QPainter& painter, const corvane::ChartModel& model, QPoint scroll);

// Where the isoline nearest to a pick position lies (chart coordinates).
struct ContourPick {
    bool found = false;
    QPoint point;
    float level = 0.0f;
};

// The contour map stretched over the chart's extent. With a pick position
// (surface coordinates, x >= 0) it also finds the nearest isoline point.
ContourPick PaintContourMap(QPainter& painter, const corvane::ChartModel& model, QPoint scroll,
                            QPoint pick = QPoint(-1, -1));

// The nearest-point search of PaintContourMap without drawing.
ContourPick PickContour(const corvane::ChartModel& model, QPoint scroll, QPoint pick);

// What the surface shows at `scroll` in a viewport of `size`: the
// background, then the visible part of `image` (items drawn from one) or
// the item drawn directly. The pick is PaintContourMap's.
ContourPick PaintChartView(QPainter& painter, const corvane::ChartModel& model, const QImage& image,
                           QPoint scroll, QSize size, const QColor& background,
                           QPoint pick = QPoint(-1, -1));

// The frame of a hot (blue) or selected (red) cell, 2 pixels wide; `invert`
// draws it by inverting what is below (the data spectrum).
void PaintCellFrame(QPainter& painter, const corvane::PointCell& cell, QPoint scroll,
                    const QColor& colour, bool invert);

// A crosshair through `position` across `span` (surface coordinates),
// inverting what is below.
void PaintCrosshair(QPainter& painter, QPoint position, const QRect& span, const QColor& colour);

// The whole surface of the chart from (0, 0), without scrolling, crosshairs
// or cell frames: the chart image, or for the data array and the contour
// map the chart drawn on white.
QImage RenderChartSurface(const corvane::ChartModel& model, const QColor& background);

}  // namespace render
