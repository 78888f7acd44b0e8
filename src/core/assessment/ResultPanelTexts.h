#pragma once

#include <array>
#include <string>

#include "document/ZoneRecord.h"

namespace corvane {

// One row of the result table: potential level, count n, ratio n/N, probability.
struct ResultRow {
    std::string level;
    std::string count;
    std::string ratio;
    std::string probability;

    friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

// Everything the result-statistics panel shows for a zone (UTF-8).
struct ResultPanelTexts {
    std::string pointTotal;  // 测点总数N=
    std::string mean;        // 平均电位值V=
    std::string range;       // 电位值范围
    std::array<ResultRow, 3> rows;
};

// The class counts in the order of the panel's rows, top to bottom, for the
// zone's test type (potential: >-200, -200..-350, <-350; gradient: <150,
// 150..200, >200).
std::array<int, 3> ResultClassCounts(const ZoneRecord& zone);

// The share of a class in whole percent: trunc(n / N x 100) with the quotient
// taken first, so 29 of 100 is 28; 0 for a zone without points.
int RatioPercent(int count, int total);

// The panel's texts from the zone's statistics (ComputeZoneStats must have run).
ResultPanelTexts MakeResultPanelTexts(const ZoneRecord& zone);

}  // namespace corvane
