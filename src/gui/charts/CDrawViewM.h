#pragma once

#include <QWidget>

#include "charts/ChartFrameLayout.h"
#include "render/ChartFramePainter.h"

class CCorvaneDoc;
class CDrawView;
class DlgSubMess;

// The chart frame that fills a chart page: title and X axis above the
// chart, Y axis left of it, the legend on the right and the readout bar
// along the bottom. It owns the chart surface and the bar and keeps them in
// step: readouts go to the bar, the bar's display ratio and value edits go
// to the document and the chart. In the contour map and the two spectra the
// legend is a button whose menu opens the chart's settings.
class CDrawViewM : public QWidget {
    Q_OBJECT
public:
    CDrawViewM(CCorvaneDoc& doc, QWidget* parent = nullptr);

    void SetMode(corvane::DisplayItem mode);
    corvane::DisplayItem mode() const { return mode_; }
    CDrawView* chart() const { return chart_; }
    DlgSubMess* bar() const { return bar_; }
    const corvane::ChartFrameLayout& frameLayout() const { return layout_; }
    render::LegendState legendState() const { return legendState_; }

    void OnDocumentUpdate();
    void ScheduleRender();

    // The legend menu's commands: 32772 colour table, 32773 contour values
    // or zone segments, 32774 interpolation method.
    void OnSetColourTable();
    void OnEditLevels();
    void OnModeSetting();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void LayOut();
    void OnReadouts();
    void OnRatioChanged(int ratio);
    void OnValueEdited(int value);
    void SetLegendState(render::LegendState state);
    void ShowLegendMenu(const QPoint& globalPos);
    bool LegendButton() const;
    QRect LegendRect() const;
    void RefreshBar();
    void SaveCaptureRect();

    CCorvaneDoc& doc_;
    corvane::DisplayItem mode_ = corvane::DisplayItem::DataIcons;
    corvane::ChartFrameLayout layout_;
    CDrawView* chart_;
    DlgSubMess* bar_;
    render::LegendState legendState_ = render::LegendState::Normal;
    bool contourBuilt_ = false;
};
