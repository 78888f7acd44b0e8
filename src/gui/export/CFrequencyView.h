#pragma once

#include <QWidget>

#include "render/FrequencyPlotPainter.h"

// The frequency plot of one zone on screen, with two cursors the user drags
// along the value axis; each reads the share of points at or below it.
class CFrequencyView : public QWidget {
    Q_OBJECT
public:
    explicit CFrequencyView(QWidget* parent = nullptr);

    // A new distribution puts the cursors on the first two criteria values
    // (or the quartiles of the data when there are fewer).
    void SetInput(render::FrequencyPlotInput input);
    const render::FrequencyPlotInput& input() const { return input_; }
    double Cursor(int which) const { return input_.cursors[static_cast<std::size_t>(which)]; }
    void SetCursor(int which, double value);
    // The share in percent of the points at or below a cursor.
    double CursorShare(int which) const;
    render::FrequencyPlotGeometry Geometry() const;

signals:
    void CursorsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    render::FrequencyPlotInput input_;
    int dragging_ = -1;
};
