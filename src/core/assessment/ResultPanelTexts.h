#pragma once

#include <string>
#include <vector>

#include "document/CorrosionCriteria.h"
#include "document/ProjectHeader.h"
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
    std::vector<ResultRow> rows;
};

// The class counts in the order of the panel's rows, top to bottom: the
// class within the last threshold first, the class beyond the first
// threshold last (potential: >-200, -200..-350, <-350 with the default
// criteria; gradient: <150, 150..200, >200). Empty for unusable criteria.
std::vector<int> ResultClassCounts(const ZoneRecord& zone);

// The statistics class shown in panel row `row` of a zone with `classes` classes.
inline int ClassOfRow(int classes, int row) {
    return classes - 1 - row;
}

// The level text of a statistics class ("大于-200", "-200～-350", "小于-350";
// "小于150", "150～200", "大于200"), potentials in the scale of `electrode`.
std::string ClassLevelText(const CorrosionCriteria& criteria, bool potentialTest,
                           ReferenceElectrode electrode, int statisticsClass);

// The share of a class in whole percent: trunc(n / N x 100) with the quotient
// taken first, so 29 of 100 is 28; 0 for a zone without points.
int RatioPercent(int count, int total);

// The panel's texts from the zone's statistics (ComputeZoneStats must have
// run with the same header), levels and probabilities from its criteria.
ResultPanelTexts MakeResultPanelTexts(const ZoneRecord& zone,
                                      const ProjectHeader& header = ProjectHeader{});

}  // namespace corvane
