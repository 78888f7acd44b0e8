#include "charts/CDrawViewM.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "app/CommandIds.h"
#include "charts/CDrawView.h"
#include "charts/DlgSubMess.h"
#include "charts/dialogs/CDlgInterpol.h"
#include "charts/dialogs/CEditContourLevelDlg.h"
#include "charts/dialogs/CSetColorDlg.h"
#include "controls/ModalRunner.h"
#include "document/CCorvaneDoc.h"
#include "render/ChartSurfacePainter.h"

using corvane::DisplayItem;
using render::LegendState;

namespace {

QRect ToQRect(const corvane::IntRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

CDrawViewM::CDrawViewM(CCorvaneDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    chart_ = new CDrawView(doc, this);
    bar_ = new DlgSubMess(doc.prompts(), this);
    connect(chart_, &CDrawView::ReadoutsChanged, this, &CDrawViewM::OnReadouts);
    connect(chart_, &CDrawView::ComputeEnded, this, [this] {
        RefreshBar();
        update();
    });
    connect(bar_, &DlgSubMess::RatioChanged, this, &CDrawViewM::OnRatioChanged);
    connect(bar_, &DlgSubMess::ValueEdited, this, &CDrawViewM::OnValueEdited);
}

void CDrawViewM::SetMode(DisplayItem mode) {
    mode_ = mode;
    chart_->SetMode(mode);
    bar_->SetMode(mode);
    LayOut();
}

void CDrawViewM::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void CDrawViewM::LayOut() {
    layout_ = corvane::ComputeFrameLayout({0, 0, width(), height()}, mode_);
    bar_->setGeometry(ToQRect(layout_.bar));
    chart_->setGeometry(ToQRect(layout_.chart));
    update();
}

void CDrawViewM::OnDocumentUpdate() {
    if (corvane::ZoneRecord* zone = doc_.CurrentZone()) {
        if (std::int32_t* scheme = corvane::ItemScheme(*zone, mode_);
            scheme != nullptr && (*scheme < 0 || *scheme >= corvane::kUserSchemeCount)) {
            *scheme = corvane::kDefaultScheme;
        }
    }
    update();
    chart_->OnDocumentUpdate();
}

void CDrawViewM::ScheduleRender() {
    chart_->ScheduleRender();
}

void CDrawViewM::RefreshBar() {
    bar_->Refresh(chart_->readouts(), chart_->cellSize() / 8);
}

void CDrawViewM::OnReadouts() {
    RefreshBar();
    update();
}

void CDrawViewM::SaveCaptureRect() {
    if (isVisible() && window() != nullptr) {
        doc_.captureRect = QRect(mapTo(window(), QPoint(0, 0)), QSize(width(), layout_.bar.top));
    }
}

void CDrawViewM::paintEvent(QPaintEvent*) {
    SaveCaptureRect();
    QPainter p(this);
    const QColor background = render::ChartBackground();
    p.fillRect(rect(), background);
    const corvane::ChartModel* model = chart_->HasZone() ? &chart_->model() : nullptr;
    render::PaintFrame(p, layout_, mode_, model, chart_->scrollPosition(), legendState_,
                       background);
}

// ---- the legend button ----

bool CDrawViewM::LegendButton() const {
    return corvane::HasLegendMenu(mode_) && doc_.CurrentZone() != nullptr;
}

QRect CDrawViewM::LegendRect() const {
    return ToQRect(layout_.legend);
}

void CDrawViewM::SetLegendState(LegendState state) {
    if (state != legendState_) {
        legendState_ = state;
        update(LegendRect());
    }
}

void CDrawViewM::mouseMoveEvent(QMouseEvent* event) {
    if (LegendButton() && legendState_ != LegendState::Pressed) {
        SetLegendState(LegendRect().contains(event->position().toPoint()) ? LegendState::Hot
                                                                          : LegendState::Normal);
    }
    QWidget::mouseMoveEvent(event);
}

void CDrawViewM::leaveEvent(QEvent* event) {
    if (legendState_ == LegendState::Hot) {
        SetLegendState(LegendState::Normal);
    }
    QWidget::leaveEvent(event);
}

void CDrawViewM::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const bool button = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    if (button && LegendButton() && !doc_.busy() &&
        LegendRect().contains(event->position().toPoint())) {
        SetLegendState(LegendState::Pressed);
    }
}

void CDrawViewM::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (!LegendButton() || doc_.busy() || legendState_ != LegendState::Pressed) {
        return;
    }
    SetLegendState(LegendState::Normal);
    if (LegendRect().contains(event->position().toPoint())) {
        ShowLegendMenu(event->globalPosition().toPoint());
        SetLegendState(LegendState::Hot);
    }
}

void CDrawViewM::ShowLegendMenu(const QPoint& globalPos) {
    QMenu menu(this);
    auto item = [&](const char* text, int id, void (CDrawViewM::*run)()) {
        QAction* a = menu.addAction(QString::fromUtf8(text));
        a->setData(id);
        connect(a, &QAction::triggered, this, run);
    };
    item("设置颜色表", cmd::kSetColourTable, &CDrawViewM::OnSetColourTable);
    if (mode_ == DisplayItem::ContourMap) {
        item("设置等值线值", cmd::kSetLevels, &CDrawViewM::OnEditLevels);
    } else if (mode_ == DisplayItem::ZoneSpectrum) {
        item("设置等值区分段", cmd::kSetLevels, &CDrawViewM::OnEditLevels);
    }
    if (corvane::HasRaster(mode_)) {
        item("模式设置", cmd::kModeSetting, &CDrawViewM::OnModeSetting);
    }
    modal::Popup(menu, globalPos);
}

void CDrawViewM::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape && corvane::HasRaster(mode_)) {
        chart_->Abort();
    }
}

// ---- the chart's settings ----

void CDrawViewM::OnSetColourTable() {
    corvane::ZoneRecord* zone = doc_.CurrentZone();
    std::int32_t* scheme = zone != nullptr ? corvane::ItemScheme(*zone, mode_) : nullptr;
    if (scheme == nullptr || doc_.busy()) {
        return;
    }
    CSetColorDlg dialog(chart_->model().scheme, this);
    if (modal::Exec(dialog) != QDialog::Accepted) {
        return;
    }
    const int selected = dialog.selected();
    const DisplayItem item = mode_;
    if (!doc_.ApplyUndoableEdit(QStringLiteral("设置颜色表"), corvane::EditScope::Zone, -1,
                                [&](corvane::Project& p) {
                                    *corvane::ItemScheme(*p.ResolveZone(-1), item) = selected;
                                    return true;
                                })) {
        return;
    }
    chart_->Compute(CDrawView::kRefresh);
    update();
}

void CDrawViewM::OnEditLevels() {
    corvane::ZoneRecord* zone = doc_.CurrentZone();
    if (zone == nullptr || doc_.busy()) {
        return;
    }
    const corvane::ChartModel& model = chart_->model();
    const bool contour = mode_ == DisplayItem::ContourMap;
    if (!(contour && model.contour && !model.contour->Lines().empty()) &&
        mode_ != DisplayItem::ZoneSpectrum) {
        return;
    }
    CEditContourLevelDlg dialog(model.levels, doc_.prompts(), this);
    dialog.SetRange(static_cast<float>(model.frame.zmin), static_cast<float>(model.frame.zmax));
    if (!contour) {
        dialog.SetCaptions(QStringLiteral("设置等值区分段"), QStringLiteral("等值区分段"));
    }
    if (modal::Exec(dialog) != QDialog::Accepted) {
        return;
    }
    const std::vector<float> values = dialog.Values();
    if (!doc_.ApplyUndoableEdit(
            contour ? QStringLiteral("设置等值线值") : QStringLiteral("设置等值区分段"),
            corvane::EditScope::Zone, -1, [&](corvane::Project& p) {
                corvane::ZoneRecord& z = *p.ResolveZone(-1);
                (contour ? z.contourLevels : z.segments) = values;
                return true;
            })) {
        return;
    }
    chart_->Compute(CDrawView::kRefresh);
    update();
}

void CDrawViewM::OnModeSetting() {
    corvane::ZoneRecord* zone = doc_.CurrentZone();
    if (zone == nullptr || !corvane::HasRaster(mode_) || doc_.busy()) {
        return;
    }
    CDlgInterpol dialog(chart_->model().method, this);
    if (modal::Exec(dialog) != QDialog::Accepted) {
        return;
    }
    const int method = dialog.method();
    const bool zoneSpectrum = mode_ == DisplayItem::ZoneSpectrum;
    if (!doc_.ApplyUndoableEdit(QStringLiteral("模式设置"), corvane::EditScope::Zone, -1,
                                [&](corvane::Project& p) {
                                    corvane::ZoneRecord& z = *p.ResolveZone(-1);
                                    (zoneSpectrum ? z.modeZone : z.modeSimulated) = method;
                                    return true;
                                })) {
        return;
    }
    chart_->Compute(CDrawView::kDataChanged);
}

// ---- the readout bar ----

void CDrawViewM::OnRatioChanged(int ratio) {
    const bool snapBack =
        chart_->IsComputing() && (mode_ == DisplayItem::DataArray || corvane::HasRaster(mode_));
    if (snapBack || !doc_.SetDisplayRatio(corvane::ItemIndex(mode_), ratio)) {
        RefreshBar();
        return;
    }
    chart_->ClearMarker();
    int kind = CDrawView::kDataChanged;
    if (mode_ == DisplayItem::ContourMap) {
        kind = contourBuilt_ ? CDrawView::kZoneSwitched : CDrawView::kDataChanged;
        contourBuilt_ = true;
    }
    chart_->Compute(kind);
    update();
}

void CDrawViewM::OnValueEdited(int value) {
    const corvane::ZoneRecord* zone = doc_.CurrentZone();
    const int point = chart_->pointer().selectedCell;
    if (!corvane::SelectsPoints(mode_) || doc_.busy() || zone == nullptr || point < 0 ||
        point >= zone->PointCount()) {
        return;
    }
    doc_.SelectPoint(point);
    doc_.EditSelectedPointValue(value);
}
