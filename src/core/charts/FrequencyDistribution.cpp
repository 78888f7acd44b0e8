#include "charts/FrequencyDistribution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assessment/PointJudgement.h"
#include "document/ReferenceElectrode.h"

namespace corvane {
namespace {

// The bin holding v: floor division, so -5 lies in [-10, 0).
int BinStart(int v, int width) {
    const int q = v / width;
    return (v % width != 0 && v < 0 ? q - 1 : q) * width;
}

}  // namespace

int ChooseBinWidth(int pointCount, int minValue, int maxValue) {
    if (pointCount < 2 || maxValue <= minValue) {
        return 10;
    }
    const double classes = std::ceil(std::log2(static_cast<double>(pointCount))) + 1.0;
    const double ideal = (static_cast<double>(maxValue) - minValue) / classes;
    return ideal <= 15.0 ? 10 : 20;
}

FrequencyDistribution ComputeFrequency(const std::vector<PointRecord>& points) {
    FrequencyDistribution d;
    d.pointCount = static_cast<int>(points.size());
    if (points.empty()) {
        return d;
    }
    d.sorted.reserve(points.size());
    for (const PointRecord& p : points) {
        d.sorted.push_back(p.potential);
    }
    std::sort(d.sorted.begin(), d.sorted.end());
    d.minValue = d.sorted.front();
    d.maxValue = d.sorted.back();
    d.binWidth = ChooseBinWidth(d.pointCount, d.minValue, d.maxValue);

    const double n = d.pointCount;
    const int first = BinStart(d.minValue, d.binWidth);
    const int last = BinStart(d.maxValue, d.binWidth);
    for (std::int64_t lower = first; lower <= last; lower += d.binWidth) {
        d.bins.push_back({static_cast<int>(lower), 0, 0.0});
    }
    for (int v : d.sorted) {
        ++d.bins[static_cast<std::size_t>((BinStart(v, d.binWidth) - first) / d.binWidth)].count;
    }
    for (FrequencyBin& b : d.bins) {
        b.percent = b.count * 100.0 / n;
    }
    for (std::size_t i = 0; i < d.sorted.size(); ++i) {
        if (i + 1 < d.sorted.size() && d.sorted[i + 1] == d.sorted[i]) {
            continue;
        }
        const int count = static_cast<int>(i + 1);
        d.cumulative.push_back({d.sorted[i], count, count * 100.0 / n, count * 100.0 / (n + 1.0)});
    }
    return d;
}

double FrequencyDistribution::ShareAtOrBelow(double value) const {
    if (pointCount == 0) {
        return 0.0;
    }
    const auto end =
        std::upper_bound(sorted.begin(), sorted.end(), value,
                         [](double v, int element) { return v < static_cast<double>(element); });
    return static_cast<double>(end - sorted.begin()) * 100.0 / pointCount;
}

double NormalCdf(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

double NormalQuantile(double p) {
    if (!(p > 0.0 && p < 1.0)) {
        return p <= 0.0 ? -INFINITY : INFINITY;
    }
    // Rational approximations of the central region and the tails (relative
    // error below 1.2e-9), then one Halley step on the exact CDF.
    static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,
                                   -2.759285104469687e+02, 1.383577518672690e+02,
                                   -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02,
                                   -1.556989798598866e+02, 6.680131188771972e+01,
                                   -1.328068155288572e+01};
    static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01,
                                   -2.400758277161838e+00, -2.549732539343734e+00,
                                   4.374664141464968e+00,  2.938163982698783e+00};
    static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01,
                                   2.445134137142996e+00, 3.754408661907416e+00};
    constexpr double low = 0.02425;
    double x = 0.0;
    if (p < low) {
        const double q = std::sqrt(-2.0 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
    } else if (p <= 1.0 - low) {
        const double q = p - 0.5;
        const double r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
    } else {
        const double q = std::sqrt(-2.0 * std::log(1.0 - p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
    }
    const double e = NormalCdf(x) - p;
    const double u = e * std::sqrt(2.0 * M_PI) * std::exp(x * x / 2.0);
    return x - u / (1.0 + x * u / 2.0);
}

std::vector<int> CriteriaValues(const ProjectHeader& header, int testType) {
    const bool potential = testType == kPotentialTest;
    const CorrosionCriteria& c = CriteriaOf(header, testType);
    std::vector<int> values;
    if (c.levelCount < 1 || c.levelCount > CorrosionCriteria::kMaxLevels) {
        return values;
    }
    for (int i = 0; i < c.levelCount; ++i) {
        const int t = c.threshold[static_cast<std::size_t>(i)];
        if (potential) {
            values.push_back(FromCopperSulphateScale(header.electrode, -t));
        } else {
            values.push_back(-t);
            if (t != 0) {
                values.push_back(t);
            }
        }
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

}  // namespace corvane
