#include "assessment/ResultPanelTexts.h"

#include <cmath>

#include "assessment/PointJudgement.h"

namespace corvane {
namespace {

// The bound of threshold i as the user reads it: a potential threshold
// t is -t on the copper/copper-sulphate scale, shown on the electrode's.
int Bound(const CorrosionCriteria& c, bool potentialTest, ReferenceElectrode e, int i) {
    const int t = c.threshold[static_cast<std::size_t>(i)];
    return potentialTest ? FromCopperSulphateScale(e, -t) : t;
}

}  // namespace

std::vector<int> ResultClassCounts(const ZoneRecord& zone) {
    const ZoneStats& s = zone.stats;
    std::vector<int> counts;
    for (int row = 0; row < s.classes; ++row) {
        counts.push_back(s.classCount[static_cast<std::size_t>(ClassOfRow(s.classes, row))]);
    }
    return counts;
}

std::string ClassLevelText(const CorrosionCriteria& c, bool potentialTest,
                           ReferenceElectrode electrode, int cls) {
    const int n = c.levelCount;
    if (cls < 0 || cls > n || n < 1 || n > CorrosionCriteria::kMaxLevels) {
        return {};
    }
    auto bound = [&](int i) { return std::to_string(Bound(c, potentialTest, electrode, i)); };
    // Within the last threshold: above the last potential bound, below the
    // last gradient bound; beyond the first: the other way round.
    const char* inner = potentialTest ? "大于" : "小于";
    const char* outer = potentialTest ? "小于" : "大于";
    if (cls == n) {
        return inner + bound(n - 1);
    }
    if (cls == 0) {
        return outer + bound(0);
    }
    return bound(cls) + "～" + bound(cls - 1);
}

int RatioPercent(int count, int total) {
    if (total <= 0) {
        return 0;
    }
    const double quotient = static_cast<double>(count) / static_cast<double>(total);
    return static_cast<int>(std::trunc(quotient * 100.0));
}

ResultPanelTexts MakeResultPanelTexts(const ZoneRecord& zone, const ProjectHeader& header) {
    const ZoneStats& s = zone.stats;
    ResultPanelTexts t;
    const int total = zone.PointCount();
    t.pointTotal = std::to_string(total);
    t.mean = std::to_string(s.meanPotential) + "mV";
    t.range = std::to_string(s.minPotential) + "mV～" + std::to_string(s.maxPotential) + "mV";

    const CorrosionCriteria& criteria = CriteriaOf(header, zone.testType);
    const std::vector<int> counts = ResultClassCounts(zone);
    for (int r = 0; r < static_cast<int>(counts.size()); ++r) {
        const int cls = ClassOfRow(s.classes, r);
        ResultRow row;
        row.level = ClassLevelText(criteria, zone.IsPotentialTest(), header.electrode, cls);
        const int n = counts[static_cast<std::size_t>(r)];
        if (n >= 1 && total > 0) {
            row.count = std::to_string(n);
            row.ratio = std::to_string(RatioPercent(n, total)) + "%";
            row.probability = ProbabilityText(criteria, cls);
        } else {
            row.count = "0";
            row.ratio = "0";
        }
        t.rows.push_back(row);
    }
    return t;
}

}  // namespace corvane
