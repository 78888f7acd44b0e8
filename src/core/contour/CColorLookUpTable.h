#pragma once

#include <vector>

#include "contour/ColorRef.h"

namespace corvane {

// Value-to-colour table of the contour map: colours at relative positions
// 0..1 of the value range, interpolated between them.
class CColorLookUpTable {
public:
    struct Anchor {
        float position = 0.0f;
        COLORREF color = 0;
    };

    CColorLookUpTable();

    void SetRange(float minValue, float maxValue) {
        minValue_ = minValue;
        maxValue_ = maxValue;
    }
    // A position outside 0..1 is ignored.
    void AddAnchor(float position, COLORREF color);
    void RemoveAll() { anchors_.clear(); }
    COLORREF GetColor(float value) const;
    // Eleven anchors sampled from the scheme; `reversed` runs it backwards.
    void SetColorScheme(int scheme, int reversed);

    const std::vector<Anchor>& Anchors() const { return anchors_; }
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }

private:
    std::vector<Anchor> anchors_;
    float minValue_ = 0.0f;
    float maxValue_ = 0.0f;
};

}  // namespace corvane
