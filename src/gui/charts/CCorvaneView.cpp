#include "charts/CCorvaneView.h"

#include <QResizeEvent>

#include "charts/CDisplayItemPage.h"
#include "document/CCorvaneDoc.h"

namespace {

const char* const kItemCaptions[CCorvaneView::kDisplayItems] = {
    "数据图标", "数据阵列", "数据色谱", "电位等值线图", "测区色谱", "模拟色谱"};
// The tab order of the items, with each item's tab image.
constexpr int kTabOrder[CCorvaneView::kDisplayItems] = {1, 0, 2, 3, 4, 5};
constexpr int kTabImage[CCorvaneView::kDisplayItems] = {1, 0, 2, 3, 4, 5};

}  // namespace

CCorvaneView::CCorvaneView(CCorvaneDoc& doc, QWidget* parent) : CPropertyView(parent), doc_(doc) {
    for (int i = 0; i < kDisplayItems; ++i) {
        pages_[static_cast<std::size_t>(i)] =
            std::make_unique<CDisplayItemPage>(doc, i, QString::fromUtf8(kItemCaptions[i]));
    }
    connect(&doc_, &CCorvaneDoc::ViewsUpdated, this,
            [this](QObject* sender, int hint) { OnUpdate(sender, hint); });
}

CCorvaneView::~CCorvaneView() {
    // The pages belong to this view object, not to the tab area.
    while (GetPageCount() > 0) {
        RemovePage(0);
    }
}

void CCorvaneView::BuildTabSet(const ItemFlags& shown) {
    while (GetPageCount() > 0) {
        RemovePage(0);
    }
    for (int item : kTabOrder) {
        if (shown[static_cast<std::size_t>(item)]) {
            AddPage(pages_[static_cast<std::size_t>(item)].get(), QString(), kTabImage[item]);
        }
    }
}

void CCorvaneView::OnActivePageChanged() {
    UpdateCaptureRect();
}

void CCorvaneView::resizeEvent(QResizeEvent* event) {
    CPropertyView::resizeEvent(event);
    UpdateCaptureRect();
}

void CCorvaneView::UpdateCaptureRect() {
    CPropertyViewPage* page = GetActivePage();
    if (!page || !window()) {
        doc_.captureRect = QRect();
        return;
    }
    const QPoint topLeft = page->mapTo(window(), QPoint(0, 0));
    doc_.captureRect = QRect(topLeft, page->size());
}
