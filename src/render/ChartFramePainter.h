#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

#include "charts/ChartFrameLayout.h"
#include "charts/ChartModel.h"

class QPainter;

namespace render {

// The frame around a chart: the title with the X axis above it, the Y axis
// left of it, the legend right of it. Each part is painted in its own
// area's coordinates, its top-left at (0, 0); a null model (no current zone)
// paints only the background.

// The legend drawn as a button: normal, hot (mouse over it), pressed.
enum class LegendState { Normal = 0, Hot = 1, Pressed = 2 };

void PaintTitleArea(QPainter& painter, QSize size, const corvane::ChartModel* model, int scrollX,
                    const QColor& background);
void PaintYAxisArea(QPainter& painter, QSize size, const corvane::ChartModel* model, int scrollY,
                    const QColor& background);
void PaintLegend(QPainter& painter, QSize size, const corvane::ChartModel* model, LegendState state,
                 const QColor& background);

// Title, Y axis and (except for the data array) the legend, each in its
// area of `layout`; the axes follow the chart's scroll position.
void PaintFrame(QPainter& painter, const corvane::ChartFrameLayout& layout,
                corvane::DisplayItem item, const corvane::ChartModel* model, QPoint scroll,
                LegendState legend, const QColor& background);

// The whole chart page as the chart frame shows it in a client area of
// `size`, without the readout bar: frame, title, axes, legend and the chart
// surface unscrolled in its place.
QImage RenderChartPage(const corvane::ChartModel& model, QSize size, const QColor& background);

}  // namespace render
