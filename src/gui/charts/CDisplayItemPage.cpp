#include "charts/CDisplayItemPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "document/CCorvaneDoc.h"

CDisplayItemPage::CDisplayItemPage(CCorvaneDoc& doc, int item, const QString& caption)
    : CPropertyViewPage(caption), doc_(doc), item_(item) {
    summary_ = new QLabel(this);
    summary_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    setAutoFillBackground(true);
    OnUpdate(nullptr, 0);
}

QString CDisplayItemPage::SummaryText() const {
    const corvane::ZoneRecord* zone = doc_.project().ResolveZone(-1);
    if (!zone) {
        return windowTitle();
    }
    return QStringLiteral("%1\n测区编号：%2\n测点数：%3")
        .arg(windowTitle(), QString::fromStdString(zone->zoneName.Utf8()))
        .arg(zone->PointCount());
}

void CDisplayItemPage::paintEvent(QPaintEvent* event) {
    CPropertyViewPage::paintEvent(event);
    doc_.captureRect = QRect(mapTo(window(), QPoint(0, 0)), size());
}

void CDisplayItemPage::OnUpdate(QObject*, int) {
    summary_->setText(SummaryText());
}
