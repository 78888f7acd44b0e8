#include "workspace/CWorkSpaceView.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "document/CCorvaneDoc.h"
#include "workspace/DlgPrmter.h"
#include "workspace/DlgResult.h"

namespace {

QFrame* Separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

CWorkSpaceView::CWorkSpaceView(CCorvaneDoc& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    list_ = new QTreeWidget(this);
    list_->setColumnCount(3);
    list_->setHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("测区编号"), QStringLiteral("测点数")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setUniformRowHeights(true);
    list_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list_->setColumnWidth(0, 65);
    list_->setColumnWidth(1, 85);
    list_->setColumnWidth(2, 105);
    list_->installEventFilter(this);

    parameters_ = new DlgPrmter(doc, this);
    result_ = new DlgResult(doc, this);
    panels_[kParametersPanel] = parameters_;
    panels_[kResultPanel] = result_;
    const QString titles[2] = {QStringLiteral("测区参数"), QStringLiteral("结果统计")};

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(list_, 1);
    for (int p = 0; p < 2; ++p) {
        headers_[p] = new QToolButton(this);
        headers_[p]->setText(titles[p]);
        headers_[p]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        headers_[p]->setAutoRaise(true);
        headers_[p]->setIconSize(QSize(32, 32));
        headers_[p]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(headers_[p]);
        layout->addWidget(Separator(this));
        layout->addWidget(panels_[p]);
        ShowPanelState(static_cast<Panel>(p));
        connect(headers_[p], &QToolButton::clicked, this,
                [this, p] { TogglePanel(static_cast<Panel>(p)); });
    }

    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CWorkSpaceView::SelectZoneFromList);
    connect(&doc_, &CCorvaneDoc::ViewsUpdated, this, &CWorkSpaceView::OnViewsUpdated);
    connect(&doc_, &CCorvaneDoc::CommitTicksRequested, this, &CWorkSpaceView::CommitTicks);
    connect(&doc_, &CCorvaneDoc::TicksRestored, this, &CWorkSpaceView::ShowStoredTicks);
    RefreshZoneList();
}

CWorkSpaceView::~CWorkSpaceView() {
    // The list loses the focus while the window goes; that is no commit.
    list_->removeEventFilter(this);
}

void CWorkSpaceView::OnViewsUpdated(QObject* sender, int) {
    if (sender != this) {
        RefreshZoneList();
    }
}

void CWorkSpaceView::RefreshZoneList() {
    parameters_->LoadFromCurrentZone();
    result_->UpdateFromDocument();
    const corvane::Project& project = doc_.project();
    if (doc_.updateFromView == 1) {
        // The change came from this list or from a chart: the rows are right.
        return;
    }
    // Ticks change the document only when they are committed; an edit that
    // rebuilds the rows of the same project must not drop them.
    std::vector<Qt::CheckState> pending;
    if (listedSerial_ == doc_.projectSerial() &&
        list_->topLevelItemCount() == project.ZoneCount()) {
        for (int i = 0; i < list_->topLevelItemCount(); ++i) {
            pending.push_back(list_->topLevelItem(i)->checkState(0));
        }
    }
    listedSerial_ = doc_.projectSerial();
    filling_ = true;
    list_->clear();
    for (int i = 0; i < project.ZoneCount(); ++i) {
        const corvane::ZoneRecord& zone = project.zones[static_cast<std::size_t>(i)];
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::number(i + 1));
        item->setText(1, QString::fromStdString(zone.zoneName.Utf8()));
        item->setText(2, QString::number(zone.PointCount()));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const Qt::CheckState stored = zone.ticked != 0 ? Qt::Checked : Qt::Unchecked;
        item->setCheckState(0, pending.empty() ? stored : pending[static_cast<std::size_t>(i)]);
    }
    filling_ = false;
    ShowCurrentZoneSelected();
}

void CWorkSpaceView::SelectZoneFromList() {
    if (filling_) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (!selected.isEmpty()) {
        // The document refuses while busy, and while the entry being typed
        // for the current zone is invalid.
        doc_.SelectZone(list_->indexOfTopLevelItem(selected.first()));
    }
    ShowCurrentZoneSelected();
}

void CWorkSpaceView::ShowCurrentZoneSelected() {
    // Whatever the click was (a refused row, empty space, Ctrl on the
    // selected row), the highlighted row is the current zone.
    QTreeWidgetItem* current = list_->topLevelItem(doc_.currentZone());
    if (list_->selectedItems() == QList<QTreeWidgetItem*>{current} ||
        (!current && list_->selectedItems().isEmpty())) {
        return;
    }
    filling_ = true;
    list_->clearSelection();
    list_->setCurrentItem(current);
    if (current) {
        current->setSelected(true);
    }
    filling_ = false;
}

void CWorkSpaceView::CommitTicks() {
    std::vector<bool> ticks;
    const int rows = list_->topLevelItemCount();
    // Rows that do not match the project (a list not yet refreshed) are not
    // taken for ticks.
    if (rows != doc_.ZoneCount() || listedSerial_ != doc_.projectSerial()) {
        doc_.project().CountTickedZones();
        return;
    }
    ticks.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        ticks.push_back(list_->topLevelItem(i)->checkState(0) == Qt::Checked);
    }
    doc_.CommitTicks(ticks);
}

void CWorkSpaceView::ShowStoredTicks() {
    const corvane::Project& project = doc_.project();
    if (list_->topLevelItemCount() != project.ZoneCount()) {
        return;
    }
    filling_ = true;
    for (int i = 0; i < project.ZoneCount(); ++i) {
        const bool ticked = project.zones[static_cast<std::size_t>(i)].ticked != 0;
        list_->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

void CWorkSpaceView::TogglePanel(Panel panel) {
    expanded_[panel] = !expanded_[panel];
    ShowPanelState(panel);
}

void CWorkSpaceView::ShowPanelState(Panel panel) {
    panels_[panel]->setVisible(expanded_[panel]);
    headers_[panel]->setIcon(style()->standardIcon(
        expanded_[panel] ? QStyle::SP_TitleBarShadeButton : QStyle::SP_TitleBarUnshadeButton));
    headers_[panel]->setToolTip(expanded_[panel] ? QStringLiteral("折叠") : QStringLiteral("展开"));
    headers_[panel]->update();
}

bool CWorkSpaceView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::FocusOut) {
        CommitTicks();
    }
    return QWidget::eventFilter(watched, event);
}
