#include "controls/CResizeLayout.h"

#include <algorithm>

void CResizeLayout::Add(QWidget* control, const QRect& geometry, int leftShare, int rightShare,
                        int topShare, int bottomShare) {
    entries_.push_back({control, geometry, leftShare, rightShare, topShare, bottomShare});
    control->setGeometry(geometry);
}

void CResizeLayout::Apply(QSize size) const {
    const int dx = size.width() - design_.width();
    const int dy = size.height() - design_.height();
    for (const Entry& e : entries_) {
        const int left = e.geometry.left() + dx * e.left / 100;
        const int right = e.geometry.left() + e.geometry.width() + dx * e.right / 100;
        const int top = e.geometry.top() + dy * e.top / 100;
        const int bottom = e.geometry.top() + e.geometry.height() + dy * e.bottom / 100;
        e.control->setGeometry(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    }
}
