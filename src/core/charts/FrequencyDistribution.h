#pragma once

#include <vector>

#include "document/ProjectHeader.h"
#include "document/ZoneRecord.h"

namespace corvane {

// One bar of the relative frequency histogram: the values v with
// lower <= v < lower + width, their count and their share of all points.
struct FrequencyBin {
    int lower = 0;
    int count = 0;
    double percent = 0.0;
};

// One step of the cumulative frequency: the points at or below `value`.
// `percent` is their share (count / n x 100). The probability axis cannot
// show 0 % or 100 %, so the plotted position is count / (n + 1) x 100, the
// rank plotting position of normal-probability paper.
struct CumulativeStep {
    int value = 0;
    int countAtOrBelow = 0;
    double percent = 0.0;
    double plotPercent = 0.0;
};

// The frequency distribution of a zone's values in mV. Bins are aligned on
// multiples of the width and run without gaps from the lowest value's bin to
// the highest's; the cumulative steps are one per distinct value, ascending.
struct FrequencyDistribution {
    int pointCount = 0;
    int binWidth = 10;
    int minValue = 0;
    int maxValue = 0;
    std::vector<FrequencyBin> bins;
    std::vector<CumulativeStep> cumulative;
    std::vector<int> sorted;  // the values, ascending

    bool Empty() const { return pointCount == 0; }
    // Share in percent of the points whose value is at or below `value`.
    double ShareAtOrBelow(double value) const;
};

// 10 or 20 mV: the width nearest to the span divided into Sturges' number of
// classes (ceil(log2 n) + 1); 10 when that ideal width is at most 15 mV.
int ChooseBinWidth(int pointCount, int minValue, int maxValue);

FrequencyDistribution ComputeFrequency(const std::vector<PointRecord>& points);

// The standard normal distribution: its cumulative function and the inverse
// (the position of a cumulative probability on a normal-probability axis,
// in standard deviations from the median). p in (0, 1).
double NormalCdf(double z);
double NormalQuantile(double p);

// The criteria thresholds of a zone's test type as values on its axis, in mV,
// ascending: for the potential test each threshold -t of the
// copper/copper-sulphate scale as the project's electrode reads it; -t and +t
// for the gradient test, whose thresholds bound the magnitude.
std::vector<int> CriteriaValues(const ProjectHeader& header, int testType);

}  // namespace corvane
