#include "contour/CContourValues.h"

#include <algorithm>

namespace corvane {

void CContourValues::AddValue(float v) {
    if (v != v) {
        return;  // a NaN level could never be ordered
    }
    const auto it = std::lower_bound(values_.begin(), values_.end(), v);
    if (it != values_.end() && *it == v) {
        return;
    }
    values_.insert(it, v);
}

float CContourValues::GetValue(int index) const {
    if (index < 0 || index >= GetLevelCount()) {
        return 0.0f;
    }
    return values_[static_cast<std::size_t>(index)];
}

void CContourValues::RemoveAt(int index) {
    if (index < 0 || index >= GetLevelCount()) {
        return;
    }
    values_.erase(values_.begin() + index);
}

std::vector<float> SteppedLevels(float low, float high, float step) {
    std::vector<float> out;
    if (high > low) {
        for (float v = low; v <= high; v += step) {
            out.push_back(v);
            if (v + step == v) {
                break;
            }
        }
    } else {
        out.push_back(low);
    }
    return out;
}

}  // namespace corvane
