#pragma once

#include <vector>

namespace corvane {

// The contour levels: ascending, no two equal (exact float equality).
class CContourValues {
public:
    void AddValue(float v);
    // 0 for an index outside 0..count-1.
    float GetValue(int index) const;
    int GetLevelCount() const { return static_cast<int>(values_.size()); }
    void RemoveAt(int index);
    void RemoveAll() { values_.clear(); }

    const std::vector<float>& Values() const { return values_; }

private:
    std::vector<float> values_;
};

// The automatic levels of a z range: low, low + step, ... while not above
// high (each step added to the previous float), or low alone when high does
// not exceed low. Stops when the step no longer changes the float.
std::vector<float> SteppedLevels(float low, float high, float step);

}  // namespace corvane
