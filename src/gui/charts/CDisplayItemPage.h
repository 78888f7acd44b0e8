#pragma once

#include "charts/CPropertyViewPage.h"

class QLabel;
class CCorvaneDoc;

// The tab page of one display item. It hosts the item's chart; until the
// chart views take their place it shows which zone the chart would draw.
class CDisplayItemPage : public CPropertyViewPage {
    Q_OBJECT
public:
    CDisplayItemPage(CCorvaneDoc& doc, int item, const QString& caption);

    int displayItem() const { return item_; }
    void OnUpdate(QObject* sender, int hint) override;
    QString SummaryText() const;

protected:
    // Keeps the document's captureRect on the chart shown, as a chart frame does.
    void paintEvent(QPaintEvent* event) override;

private:
    CCorvaneDoc& doc_;
    int item_;
    QLabel* summary_;
};
