#include "charts/dialogs/CSetColorDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "contour/ColorSchemes.h"
#include "render/RenderColor.h"

namespace {

// The swatches take the client area above the buttons.
constexpr int kButtonStrip = 44;

}  // namespace

CSetColorDlg::CSetColorDlg(int selected, QWidget* parent) : QDialog(parent), selected_(selected) {
    setWindowTitle(QStringLiteral("颜色方案"));
    setMouseTracking(true);
    auto* legend = new QLabel(QStringLiteral("(-)<--->(+)"), this);
    legend->setGeometry(15, 6, 200, 20);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(280, 30 + 39 * (kSwatches - 1) + 28 + 8 + kButtonStrip);
}

void CSetColorDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int left = 15;
    const int right = width() - 15 - 25;
    const int top = 30;
    for (int s = 0; s < kSwatches; ++s) {
        swatches_[static_cast<std::size_t>(s)] =
            QRect(QPoint(left, top + 39 * s), QPoint(right, top + 39 * s + 28));
    }
}

int CSetColorDlg::SwatchAt(const QPoint& p) const {
    for (int s = 0; s < kSwatches; ++s) {
        if (swatches_[static_cast<std::size_t>(s)].contains(p)) {
            return s;
        }
    }
    return -1;
}

void CSetColorDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    for (int s = 0; s < kSwatches; ++s) {
        const QRect& r = swatches_[static_cast<std::size_t>(s)];
        for (int x = r.left(); x <= r.right(); ++x) {
            p.setPen(render::ToQColor(corvane::GetRampColor(static_cast<float>(x),
                                                            static_cast<float>(r.right()),
                                                            static_cast<float>(r.left()), s)));
            p.drawLine(x, r.top(), x, r.bottom());
        }
        p.setPen(QPen(s == hot_ ? QColor(0, 0, 0) : QColor(200, 200, 200), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-3, -3, 3, 3));
        const QRect box(r.right() + 5, r.top(), r.height(), r.height());
        p.fillRect(box, face);
        p.setPen(s == selected_ ? QColor(0, 0, 0) : face);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("√"));
    }
}

void CSetColorDlg::mouseMoveEvent(QMouseEvent* event) {
    const int h = SwatchAt(event->position().toPoint());
    if (h != hot_) {
        hot_ = h;
        update();
    }
    QDialog::mouseMoveEvent(event);
}

void CSetColorDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && hot_ >= 0) {
        selected_ = hot_;
        update();
    }
    QDialog::mousePressEvent(event);
}
