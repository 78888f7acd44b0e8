#include "charts/CChartPage.h"

#include "charts/CDrawViewM.h"

#include <algorithm>

CChartPage::CChartPage(CCorvaneDoc& doc, corvane::DisplayItem item)
    : CPropertyViewPage(QString::fromUtf8(corvane::ItemCaption(item))), doc_(doc), item_(item) {}

CChartPage::~CChartPage() {
    OnDestroyPage();
}

void CChartPage::OnCreatePage() {
    OnDestroyPage();
    frame_ = new CDrawViewM(doc_, this);
    frame_->SetMode(item_);
    frame_->setGeometry(0, 0, width(), height() - 5);
    frame_->show();
}

void CChartPage::OnDestroyPage() {
    delete frame_;
    frame_ = nullptr;
}

void CChartPage::OnUpdate(QObject*, int) {
    if (frame_ != nullptr) {
        frame_->OnDocumentUpdate();
    }
}

bool CChartPage::OnSetActive() {
    const bool result = CPropertyViewPage::OnSetActive();
    if (frame_ != nullptr && !corvane::DrawnFromImage(item_)) {
        frame_->ScheduleRender();
    }
    return result;
}

void CChartPage::resizeEvent(QResizeEvent* event) {
    CPropertyViewPage::resizeEvent(event);
    if (frame_ != nullptr) {
        // The chart keeps 5 pixels clear above the page's bottom edge.
        frame_->setGeometry(0, 0, width(), std::max(0, height() - 5));
    }
}
