#include "assessment/ResultPanelTexts.h"

#include <cmath>

namespace corvane {
namespace {

struct RowLabel {
    const char* level;
    const char* probability;
};

constexpr RowLabel kPotentialRows[3] = {
    {"大于-200", "5%"}, {"-200～-350", "50%"}, {"小于-350", "95%"}};
constexpr RowLabel kGradientRows[3] = {{"小于150", "20%"}, {"150～200", "50%"}, {"大于200", "80%"}};

}  // namespace

std::array<int, 3> ResultClassCounts(const ZoneRecord& zone) {
    const ZoneStats& s = zone.stats;
    if (zone.IsPotentialTest()) {
        return {s.countPotAbove200, s.countPot200To350, s.countPotBelow350};
    }
    return {s.countGradUpTo150, s.countGrad150To200, s.countGradOver200};
}

int RatioPercent(int count, int total) {
    if (total <= 0) {
        return 0;
    }
    const double quotient = static_cast<double>(count) / static_cast<double>(total);
    return static_cast<int>(std::trunc(quotient * 100.0));
}

ResultPanelTexts MakeResultPanelTexts(const ZoneRecord& zone) {
    const ZoneStats& s = zone.stats;
    ResultPanelTexts t;
    const int total = zone.PointCount();
    t.pointTotal = std::to_string(total);
    t.mean = std::to_string(s.meanPotential) + "mV";
    t.range = std::to_string(s.minPotential) + "mV～" + std::to_string(s.maxPotential) + "mV";

    const RowLabel* labels = zone.IsPotentialTest() ? kPotentialRows : kGradientRows;
    const std::array<int, 3> counts = ResultClassCounts(zone);
    for (std::size_t i = 0; i < 3; ++i) {
        ResultRow& row = t.rows[i];
        row.level = labels[i].level;
        const int n = counts[i];
        if (n >= 1 && total > 0) {
            row.count = std::to_string(n);
            row.ratio = std::to_string(RatioPercent(n, total)) + "%";
            row.probability = labels[i].probability;
        } else {
            row.count = "0";
            row.ratio = "0";
        }
    }
    return t;
}

}  // namespace corvane
