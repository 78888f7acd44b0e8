#pragma once

#include <array>
#include <cstdint>

#include "text/FixedText.h"

namespace corvane {

// One judgement scale: thresholds (magnitudes in mV, descending), one
// corrosion probability and one judgement text per band. Index 0 of a
// project's criteria is the potential test, index 1 the gradient test.
struct CorrosionCriteria {
    static constexpr int kMaxLevels = 9;

    std::int32_t levelCount = 0;
    std::array<std::int32_t, 10> threshold{};
    std::array<std::int32_t, 11> probability{};
    std::array<FixedText<100>, 11> text{};

    static CorrosionCriteria PotentialDefaults();
    static CorrosionCriteria GradientDefaults();

    friend bool operator==(const CorrosionCriteria&, const CorrosionCriteria&) = default;
};

}  // namespace corvane
