#include "contour/CColorLookUpTable.h"

#include "contour/ColorSchemes.h"

namespace corvane {

CColorLookUpTable::CColorLookUpTable() {
    AddAnchor(0.0f, MakeRgb(153, 102, 255));
    AddAnchor(0.2f, MakeRgb(255, 0, 0));
    AddAnchor(0.4f, MakeRgb(0, 255, 0));
    AddAnchor(0.6f, MakeRgb(0, 255, 255));
    AddAnchor(0.8f, MakeRgb(255, 102, 0));
    AddAnchor(1.0f, MakeRgb(0, 0, 255));
}

void CColorLookUpTable::AddAnchor(float position, COLORREF color) {
    if (!(position >= 0.0f && position <= 1.0f)) {
        return;
    }
    for (auto it = anchors_.begin(); it != anchors_.end(); ++it) {
        if (it->position == position) {
            it->color = color;
            return;
        }
        if (it->position > position) {
            anchors_.insert(it, Anchor{position, color});
            return;
        }
    }
    anchors_.push_back(Anchor{position, color});
}

COLORREF CColorLookUpTable::GetColor(float value) const {
    if (anchors_.empty()) {
        return kBlack;
    }
    if (value < minValue_) {
        value = minValue_;
    }
    if (value > maxValue_) {
        value = maxValue_;
    }
    // An empty range maps every value to its low end instead of dividing 0 by 0.
    const float t = maxValue_ == minValue_ ? 0.0f : (value - minValue_) / (maxValue_ - minValue_);
    if (t <= anchors_.front().position) {
        return anchors_.front().color;
    }
    for (std::size_t k = 1; k < anchors_.size(); ++k) {
        const Anchor& a = anchors_[k];
        if (a.position == t) {
            return a.color;
        }
        if (a.position > t) {
            const Anchor& p = anchors_[k - 1];
            const float f = (t - p.position) / (a.position - p.position);
            auto channel = [f](int c0, int c1) {
                return static_cast<int>(static_cast<float>(c0) + static_cast<float>(c1 - c0) * f) &
                       0xFF;
            };
            return MakeRgb(channel(RedOf(p.color), RedOf(a.color)),
                           channel(GreenOf(p.color), GreenOf(a.color)),
                           channel(BlueOf(p.color), BlueOf(a.color)));
        }
    }
    return anchors_.back().color;
}

void CColorLookUpTable::SetColorScheme(int scheme, int reversed) {
    RemoveAll();
    for (int k = 0; k <= 10; ++k) {
        const float position = static_cast<float>(k * 10) / 100.0f;
        const float t = static_cast<float>(reversed ? 10 - k : k);
        AddAnchor(position, GetRampColor(t, 10.0f, 0.0f, scheme));
    }
}

}  // namespace corvane
