#include "export/CFrequencyView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

CFrequencyView::CFrequencyView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(480, 400);
    setMouseTracking(true);
    input_.showCursors = true;
}

void CFrequencyView::SetInput(render::FrequencyPlotInput input) {
    input_ = std::move(input);
    input_.showCursors = !input_.distribution.Empty();
    const std::vector<int>& sorted = input_.distribution.sorted;
    if (input_.criteria.size() >= 2) {
        input_.cursors = {static_cast<double>(input_.criteria[0]),
                          static_cast<double>(input_.criteria[1])};
    } else if (!sorted.empty()) {
        input_.cursors = {static_cast<double>(sorted[sorted.size() / 4]),
                          static_cast<double>(sorted[sorted.size() * 3 / 4])};
    }
    update();
    emit CursorsChanged();
}

void CFrequencyView::SetCursor(int which, double value) {
    const render::FrequencyPlotGeometry g = Geometry();
    const double v = std::clamp(std::round(value), g.valueMin, g.valueMax);
    double& cursor = input_.cursors[static_cast<std::size_t>(which)];
    if (cursor != v) {
        cursor = v;
        update();
        emit CursorsChanged();
    }
}

double CFrequencyView::CursorShare(int which) const {
    return input_.distribution.ShareAtOrBelow(Cursor(which));
}

render::FrequencyPlotGeometry CFrequencyView::Geometry() const {
    return render::LayoutFrequencyPlot(input_, size());
}

void CFrequencyView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    render::PaintFrequencyPlot(painter, size(), input_);
}

void CFrequencyView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !input_.showCursors) {
        return;
    }
    const render::FrequencyPlotGeometry g = Geometry();
    const double x = event->position().x();
    // The nearer cursor follows the mouse, wherever along the axis it went down.
    const double d0 = std::abs(g.XOf(Cursor(0)) - x), d1 = std::abs(g.XOf(Cursor(1)) - x);
    dragging_ = d0 <= d1 ? 0 : 1;
    SetCursor(dragging_, g.ValueAt(x));
}

void CFrequencyView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ >= 0) {
        SetCursor(dragging_, Geometry().ValueAt(event->position().x()));
    }
}

void CFrequencyView::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = -1;
}
