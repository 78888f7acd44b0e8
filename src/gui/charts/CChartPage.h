#pragma once

#include "charts/CPropertyViewPage.h"
#include "charts/DisplayItem.h"

class CCorvaneDoc;
class CDrawViewM;

// The tab page of one display item: it makes a fresh chart frame each time
// it joins the tab set (so a chart shown again starts from its defaults)
// and passes the document's updates to it.
class CChartPage : public CPropertyViewPage {
    Q_OBJECT
public:
    CChartPage(CCorvaneDoc& doc, corvane::DisplayItem item);
    ~CChartPage() override;

    corvane::DisplayItem displayItem() const { return item_; }
    // Null while the page is not in the tab set.
    CDrawViewM* chartFrame() const { return frame_; }

    void OnUpdate(QObject* sender, int hint) override;
    // The data array and the contour map are drawn directly: they redraw
    // whole shortly after their page is shown.
    bool OnSetActive() override;
    QSize sizeHint() const override { return QSize(200, 150); }

protected:
    void OnCreatePage() override;
    void OnDestroyPage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CCorvaneDoc& doc_;
    corvane::DisplayItem item_;
    CDrawViewM* frame_ = nullptr;
};
