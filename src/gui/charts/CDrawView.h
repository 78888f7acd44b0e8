#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QTimer>

#include "charts/ChartModel.h"
#include "charts/ChartReadouts.h"
#include "document/CBackgroundJob.h"

class CCorvaneDoc;

// The chart surface of one display item: draws the current zone and lets
// the user point at it.
//
// Compute builds the chart model from the zone. The data array and the
// contour map are drawn from it on every paint; the other items are drawn
// from a whole-chart image, of which a paint copies the visible part. The
// long work (gridding the spectra's raster, colouring it, filling large
// images) runs through this view's background job; the model and image on
// display change only when the job delivers, so a cancelled computation
// leaves the previous picture and stores nothing. Everything here runs on
// the GUI thread; the job's worker sees only its own copy of the model.
class CDrawView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Why Compute runs: a plain refresh reuses a stored raster of this size,
    // a data change discards it, a zone switch reuses it.
    enum Kind { kRefresh = 0, kDataChanged = 1, kZoneSwitched = 2 };

    explicit CDrawView(CCorvaneDoc& doc, QWidget* parent = nullptr);
    ~CDrawView() override;

    void SetMode(corvane::DisplayItem mode);
    corvane::DisplayItem mode() const { return mode_; }

    void Compute(int kind);
    // Follows the document's update: the kind it gives.
    void OnDocumentUpdate();
    // The data array and the contour map redraw 50 ms after their page is shown.
    void ScheduleRender();
    // The static marker goes (the display ratio changed).
    void ClearMarker();

    bool IsComputing() const { return job_.IsRunning(); }
    // Asks the running computation to stop (Esc): nothing is stored.
    void Abort() { job_.Cancel(); }

    int cellSize() const { return model_.cellSize; }
    const corvane::ChartModel& model() const { return model_; }
    const QImage& image() const { return image_; }
    const corvane::Readouts& readouts() const { return readouts_; }
    const corvane::ChartPointer& pointer() const { return pointer_; }
    QPoint scrollPosition() const;
    bool HasZone() const { return hasZone_; }
    const QString& refusal() const { return refusal_; }

signals:
    // Readouts, the scroll position or the selection changed.
    void ReadoutsChanged();
    // A computation delivered its picture, or ended without one.
    void ComputeEnded(bool completed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Picture;
    void StartImageJob(corvane::ChartModel next, bool gridRaster);
    void Show(corvane::ChartModel model, QImage image);
    // An empty chart: no current zone, or one too large to draw.
    void ShowNothing();
    void UpdateReadouts();
    void UpdateScrollRanges();
    void ShowContextMenu(const QPoint& globalPos);
    // The static marker at the cursor, for a click at `pos` in the viewport.
    void PlaceMarker(const QPoint& pos);
    bool InClient(const QPoint& pos) const { return viewport()->rect().contains(pos); }

    CCorvaneDoc& doc_;
    corvane::DisplayItem mode_ = corvane::DisplayItem::DataIcons;
    corvane::ChartModel model_;
    bool hasZone_ = false;
    QImage image_;
    QString refusal_;  // why the zone is not drawn (too large), shown in the chart
    corvane::ChartPointer pointer_;
    corvane::Readouts readouts_;
    CBackgroundJob job_;
    int pendingKind_ = -1;
    QTimer renderTimer_;
    QPoint lastMouse_{-1, -1};
};
