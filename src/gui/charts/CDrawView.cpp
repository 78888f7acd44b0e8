#include "charts/CDrawView.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/CommandIds.h"
#include "charts/ChartImage.h"
#include "charts/ChartLayout.h"
#include "contour/SizeLimitException.h"
#include "controls/ModalRunner.h"
#include "document/CCorvaneDoc.h"
#include "render/ChartSurfacePainter.h"

using corvane::ChartModel;
using corvane::DisplayItem;

namespace {

// Which of two pending recomputations wins: a data change over a zone
// switch over a refresh.
int Stronger(int a, int b) {
    auto rank = [](int k) {
        return k == CDrawView::kDataChanged ? 3 : k == CDrawView::kZoneSwitched ? 2 : k < 0 ? 0 : 1;
    };
    return rank(a) >= rank(b) ? a : b;
}

bool IsSet(const corvane::IntPoint& p) {
    return p.x >= 0 && p.y >= 0;
}

// A zone that is too large is refused by every chart at once; the user is
// told once per project, zone and reason, and each chart shows the reason.
bool FirstTimeRefused(int serial, int zone, const QString& text) {
    static int lastSerial = -1;
    static int lastZone = -1;
    static QString lastText;
    if (serial == lastSerial && zone == lastZone && text == lastText) {
        return false;
    }
    lastSerial = serial;
    lastZone = zone;
    lastText = text;
    return true;
}

}  // namespace

struct CDrawView::Picture {
    ChartModel model;
    QImage image;
};

CDrawView::CDrawView(CCorvaneDoc& doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc), job_(doc) {
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    renderTimer_.setSingleShot(true);
    renderTimer_.setInterval(50);
    connect(&renderTimer_, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
    connect(&job_, &CBackgroundJob::Failed, this, [this](const QString& reason) {
        doc_.prompts().Message(QStringLiteral("计算失败：") + reason,
                               CorvanePrompts::Icon::Warning);
    });
    connect(&job_, &CBackgroundJob::Finished, this, [this](bool completed) {
        emit ComputeEnded(completed);
        if (pendingKind_ >= 0) {
            const int kind = pendingKind_;
            pendingKind_ = -1;
            Compute(kind);
        }
    });
}

CDrawView::~CDrawView() = default;

void CDrawView::SetMode(DisplayItem mode) {
    mode_ = mode;
    model_.item = mode;
}

QPoint CDrawView::scrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CDrawView::OnDocumentUpdate() {
    const int kind = doc_.updateKind == CCorvaneDoc::kDataChanged    ? kDataChanged
                     : doc_.updateKind == CCorvaneDoc::kZoneSelected ? kZoneSwitched
                                                                     : kRefresh;
    Compute(kind);
}

void CDrawView::Compute(int kind) {
    if (job_.IsRunning()) {
        // The running computation is out of date: it stops, and this one
        // runs once it has.
        pendingKind_ = Stronger(pendingKind_, kind);
        job_.Cancel();
        return;
    }
    const corvane::ZoneRecord* zone = doc_.CurrentZone();
    refusal_.clear();
    if (zone == nullptr) {
        ShowNothing();
        return;
    }
    const int cellSize = corvane::CellSizeFromDisplayScale(
        doc_.project().header.displayScale[static_cast<std::size_t>(corvane::ItemIndex(mode_))]);
    ChartModel next;
    try {
        next = corvane::PrepareChart(*zone, mode_, cellSize);
    } catch (const corvane::SizeLimitException& e) {
        // Nothing that big is drawn, and nothing of another zone stays.
        ShowNothing();
        refusal_ = QString::fromUtf8(e.what());
        if (FirstTimeRefused(doc_.projectSerial(), doc_.currentZone(), refusal_)) {
            doc_.prompts().Message(refusal_, CorvanePrompts::Icon::Warning);
        }
        return;
    }
    const long long pixels = static_cast<long long>(next.extent.Width()) * next.extent.Height();
    if (next.gridAllocFailed || next.contourFailed) {
        doc_.prompts().Message(
            QString::fromUtf8(next.gridAllocFailed ? corvane::kGridAllocFailedText
                                                   : corvane::kContourAllocFailedText),
            CorvanePrompts::Icon::Warning);
    }
    hasZone_ = true;
    pointer_.selectedCell = zone->currentPoint;
    if (corvane::HasRaster(mode_)) {
        const bool stored = kind != kDataChanged && corvane::TakeStoredRaster(next, *zone);
        StartImageJob(std::move(next), !stored);
        return;
    }
    if (corvane::DrawnFromImage(mode_) && pixels >= corvane::kLargeChartImagePixels) {
        StartImageJob(std::move(next), false);
        return;
    }
    corvane::StoreChartResults(*doc_.CurrentZone(), next, false);
    QImage image;
    if (corvane::DrawnFromImage(mode_)) {
        image = render::RenderChartImage(next, render::ChartBackground());
    }
    Show(std::move(next), std::move(image));
}

void CDrawView::StartImageJob(ChartModel next, bool gridRaster) {
    const int zoneIndex = doc_.currentZone();
    const int serial = doc_.projectSerial();
    const QColor background = render::ChartBackground();
    CCorvaneDoc* doc = &doc_;
    job_.Start<Picture>(
        [next = std::move(next), gridRaster, background,
         doc](corvane::ProgressSink& sink) -> std::optional<Picture> {
            Picture p{next, QImage()};
            if (gridRaster) {
                std::optional<corvane::ZoneGrid> grid = corvane::GridChartRaster(p.model, &sink);
                if (!grid) {
                    return std::nullopt;
                }
                p.model.raster = std::make_shared<corvane::ZoneGrid>(std::move(*grid));
            }
            const bool large =
                static_cast<long long>(p.model.extent.Width()) * p.model.extent.Height() >=
                corvane::kLargeChartImagePixels;
            if (large) {
                doc->ShowStatusText(QStringLiteral("申请大块存储区..."));
            }
            p.image = render::RenderChartImage(p.model, background, &sink);
            if (large) {
                doc->ShowStatusText(QString());
            }
            if (p.image.isNull()) {
                return std::nullopt;
            }
            return p;
        },
        [this, zoneIndex, serial, gridRaster](Picture& p) {
            // Data cannot change while the job holds the document busy; a
            // project replaced all the same gets nothing of this.
            corvane::ZoneRecord* zone = doc_.CurrentZone();
            if (zone == nullptr || doc_.projectSerial() != serial ||
                doc_.currentZone() != zoneIndex) {
                return;
            }
            corvane::StoreChartResults(*zone, p.model, gridRaster);
            Show(std::move(p.model), std::move(p.image));
        });
}

void CDrawView::ShowNothing() {
    hasZone_ = false;
    pointer_ = corvane::ChartPointer{};
    ChartModel empty;
    empty.item = mode_;
    Show(std::move(empty), QImage());
}

void CDrawView::Show(ChartModel model, QImage image) {
    model_ = std::move(model);
    image_ = std::move(image);
    UpdateScrollRanges();
    UpdateReadouts();
    viewport()->update();
}

void CDrawView::ScheduleRender() {
    renderTimer_.start();
}

void CDrawView::ClearMarker() {
    pointer_.marker = {-1, -1};
    viewport()->update();
}

void CDrawView::UpdateScrollRanges() {
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, model_.extent.Width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, model_.extent.Height() - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setSingleStep(10);
    verticalScrollBar()->setSingleStep(10);
}

void CDrawView::UpdateReadouts() {
    if (const corvane::ZoneRecord* zone = doc_.CurrentZone(); zone != nullptr && hasZone_) {
        corvane::UpdateReadouts(readouts_, model_, *zone, doc_.project().header, pointer_);
    }
    emit ReadoutsChanged();
}

void CDrawView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRanges();
}

void CDrawView::scrollContentsBy(int, int) {
    viewport()->update();
    emit ReadoutsChanged();
}

void CDrawView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QPoint scroll = scrollPosition();
    render::PaintChartView(p, model_, image_, scroll, viewport()->size(),
                           render::ChartBackground());
    if (!hasZone_) {
        return;
    }
    const QColor blue(0, 0, 255), red(255, 0, 0);
    const auto& cells = model_.cells();
    auto frameCell = [&](int index, const QColor& colour) {
        if (index >= 0 && index < static_cast<int>(cells.size())) {
            render::PaintCellFrame(p, cells[static_cast<std::size_t>(index)], scroll, colour,
                                   mode_ == DisplayItem::DataSpectrum);
        }
    };
    auto crosshair = [&](const corvane::IntPoint& at, const QColor& colour, const QRect& span) {
        const QPoint pos = QPoint(at.x, at.y) - scroll;
        if (IsSet(at) && pos.x() >= 0 && pos.y() >= 0 && InClient(pos)) {
            render::PaintCrosshair(p, pos, span, colour);
        }
    };
    switch (mode_) {
        case DisplayItem::DataIcons:
        case DisplayItem::DataArray:
        case DisplayItem::DataSpectrum:
            frameCell(pointer_.hotCell, blue);
            frameCell(pointer_.selectedCell, red);
            break;
        case DisplayItem::ContourMap:
            crosshair(pointer_.cursor, blue, viewport()->rect());
            crosshair(pointer_.marker, red, viewport()->rect());
            break;
        case DisplayItem::ZoneSpectrum:
        case DisplayItem::SimulatedSpectrum: {
            const QRect extent(-scroll, QSize(model_.extent.Width(), model_.extent.Height()));
            crosshair(pointer_.cursor, blue, extent);
            crosshair(pointer_.marker, red, extent);
            break;
        }
    }
}

void CDrawView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (pos == lastMouse_) {
        return;
    }
    lastMouse_ = pos;
    const QPoint scroll = scrollPosition();
    const corvane::IntPoint p{pos.x() + scroll.x(), pos.y() + scroll.y()};
    if (hasZone_ && !model_.cells().empty()) {
        switch (mode_) {
            case DisplayItem::ContourMap: {
                const corvane::ChartPointer before = pointer_;
                pointer_.cursor = p;
                if (InClient(pos)) {
                    const render::ContourPick pick = render::PickContour(model_, scroll, pos);
                    if (pick.found) {
                        pointer_.cursor = {pick.point.x(), pick.point.y()};
                        pointer_.cursorValue = pick.level;
                    }
                }
                if (!(before.cursor == pointer_.cursor) || !(before.marker == pointer_.marker)) {
                    UpdateReadouts();
                    viewport()->update();
                }
                break;
            }
            case DisplayItem::ZoneSpectrum:
            case DisplayItem::SimulatedSpectrum:
                pointer_.cursor = {-1, -1};
                if (InClient(pos) && !IsComputing()) {
                    pointer_.cursor = p;
                    UpdateReadouts();
                }
                viewport()->update();
                break;
            default: {
                const int hot = model_.CellAt(p);
                if (hot != pointer_.hotCell) {
                    pointer_.hotCell = hot;
                    UpdateReadouts();
                    viewport()->update();
                }
                break;
            }
        }
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CDrawView::mousePressEvent(QMouseEvent* event) {
    QAbstractScrollArea::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || doc_.CurrentZone() == nullptr) {
        return;
    }
    const QPoint scroll = scrollPosition();
    const corvane::IntPoint p{pos.x() + scroll.x(), pos.y() + scroll.y()};
    if (corvane::HasRaster(mode_) && IsComputing()) {
        if (job_.AskAbort()) {
            return;
        }
        // Kept computing: the marker goes where the user clicked.
        pointer_.cursor = p;
        PlaceMarker(pos);
        return;
    }
    if (!hasZone_ || model_.cells().empty()) {
        return;
    }
    switch (mode_) {
        case DisplayItem::ContourMap:
        case DisplayItem::ZoneSpectrum:
        case DisplayItem::SimulatedSpectrum:
            PlaceMarker(pos);
            break;
        default: {
            const int cell = model_.CellAt(p);
            if (cell != pointer_.selectedCell) {
                pointer_.selectedCell = cell;
                UpdateReadouts();
                viewport()->update();
            }
            if (cell >= 0) {
                doc_.SelectPoint(cell);
            }
            break;
        }
    }
}

void CDrawView::PlaceMarker(const QPoint& pos) {
    if (InClient(pos) && !(pointer_.marker == pointer_.cursor)) {
        pointer_.marker = pointer_.cursor;
        pointer_.markerValue = pointer_.cursorValue;
        UpdateReadouts();
        viewport()->update();
    }
}

void CDrawView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && corvane::SelectsPoints(mode_) &&
        doc_.CurrentZone() != nullptr) {
        doc_.SelectPoint(pointer_.selectedCell);
        doc_.OnEditPoint();
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CDrawView::ShowContextMenu(const QPoint& globalPos) {
    if (doc_.busy() || doc_.CurrentZone() == nullptr) {
        return;
    }
    QMenu menu(this);
    auto item = [&](const char* text, std::function<void()> run) {
        QAction* a = menu.addAction(QString::fromUtf8(text));
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    if (corvane::SelectsPoints(mode_)) {
        doc_.SelectPoint(pointer_.selectedCell);
        item("编辑", [this] { doc_.OnEditPoint(); })->setData(cmd::kEditPoint);
        item("添加", [this] { doc_.OnAddPoint(); })->setData(cmd::kAddPoint);
        item("删除", [this] { doc_.OnDeletePoint(); })->setData(cmd::kDeletePoint);
    } else if (corvane::HasRaster(mode_) && !IsComputing()) {
        item("刷新显示", [this] { Compute(kRefresh); })->setData(cmd::kRefreshChart);
        item("显示重建", [this] { Compute(kDataChanged); })->setData(cmd::kRebuildChart);
    } else {
        return;
    }
    menu.addSeparator();
    item("保存位图", [this] { doc_.OnSaveBitmap(); })->setData(cmd::kSaveBitmap);
    modal::Popup(menu, globalPos);
}

void CDrawView::keyPressEvent(QKeyEvent* event) {
    QAbstractScrollArea::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape && corvane::HasRaster(mode_)) {
        job_.Cancel();
    }
}

bool CDrawView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave && corvane::HasRaster(mode_) && IsSet(pointer_.cursor)) {
        // The crosshair goes with the mouse; the readout keeps its last value.
        pointer_.cursor = {-1, -1};
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}
