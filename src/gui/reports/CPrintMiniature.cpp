#include "reports/CPrintMiniature.h"

#include <QPainter>

#include "render/PagePainter.h"
#include "reports/PageLayout.h"

CPrintMiniature::CPrintMiniature(QWidget* parent) : QFrame(parent) {
    setMinimumSize(150, 210);
}

void CPrintMiniature::SetSettings(const corvane::PrintSettings& settings) {
    settings_ = settings;
    update();
}

QRect CPrintMiniature::PageRect() const {
    return rect().adjusted(5, 5, -6, -6);
}

void CPrintMiniature::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(202, 198, 183));
    const QRect page = PageRect();
    const QColor shadow(132, 128, 113);
    painter.fillRect(QRect(page.right() + 1, page.top() + 2, 2, page.height()), shadow);
    painter.fillRect(QRect(page.left() + 2, page.bottom() + 1, page.width(), 2), shadow);
    painter.fillRect(page, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(page.adjusted(0, 0, -1, -1));
    render::PaintPageMiniature(painter, QRectF(page.adjusted(1, 1, -1, -1)),
                               corvane::LayoutSetupSample(settings_));
}
