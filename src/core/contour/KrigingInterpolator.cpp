#include "contour/KrigingInterpolator.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

#include "contour/LUDecompose.h"
#include "contour/SizeLimitException.h"

namespace corvane {

KrigingInterpolator::KrigingInterpolator(const SamplePoint* first, const SamplePoint* last,
                                         double slope, ProgressSink* progress)
    : slope_(slope) {
    given_ = static_cast<std::size_t>(last - first);
    std::map<std::pair<double, double>, std::size_t> seen;
    std::vector<int> counts;
    for (const SamplePoint* p = first; p != last; ++p) {
        const auto [it, isNew] = seen.emplace(std::make_pair(p->x, p->y), samples_.size());
        if (isNew) {
            samples_.push_back(*p);
            counts.push_back(1);
        } else {
            samples_[it->second].z += p->z;
            ++counts[it->second];
        }
    }
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        samples_[i].z /= counts[i];
    }
    first = samples_.data();
    n_ = static_cast<int>(samples_.size());
    const int m = n_ + 1;
    const std::int64_t bytes =
        static_cast<std::int64_t>(m) * m * static_cast<std::int64_t>(sizeof(double));
    if (bytes > kMaxKrigingBytes) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "克里金插值的测点过多：%d个测点需要%lld MB内存，"
                      "超过%lld MB的上限，请改用距离加权反比插值法！",
                      n_, static_cast<long long>((bytes + (1 << 20) - 1) >> 20),
                      static_cast<long long>(kMaxKrigingBytes >> 20));
        throw SizeLimitException(text);
    }
    A_.Resize(m, m);
    for (int i = 0; i < n_; ++i) {
        double* row = A_.Row(i);
        for (int j = 0; j < n_; ++j) {
            const double dx = first[i].x - first[j].x;
            const double dy = first[i].y - first[j].y;
            row[j] = slope_ * std::sqrt(dx * dx + dy * dy);
        }
        row[n_] = 1.0;
        A_.Row(n_)[i] = 1.0;
    }
    A_.Row(n_)[n_] = 0.0;
    int parity = 1;
    decomposed_ = LUDecompose(A_, permutation_, parity, progress);
}

double KrigingInterpolator::InterpolateAt(double x, double y, const SamplePoint* given,
                                          const SamplePoint* givenEnd) {
    if (static_cast<std::size_t>(givenEnd - given) != given_) {
        return 0.0;
    }
    const SamplePoint* first = samples_.data();
    const int n = n_;
    b_.resize(static_cast<std::size_t>(n + 1));
    for (int i = 0; i < n; ++i) {
        const double dx = x - first[i].x;
        const double dy = y - first[i].y;
        b_[static_cast<std::size_t>(i)] = slope_ * std::sqrt(dx * dx + dy * dy);
    }
    b_[static_cast<std::size_t>(n)] = 1.0;
    LUBackSubstitute(A_, permutation_, b_);
    double result = 0.0;
    for (int i = 0; i < n; ++i) {
        result += b_[static_cast<std::size_t>(i)] * first[i].z;
    }
    return result;
}

std::vector<double> KrigingInterpolator::DualWeights() const {
    std::vector<double> w(static_cast<std::size_t>(n_ + 1), 0.0);
    for (int i = 0; i < n_; ++i) {
        w[static_cast<std::size_t>(i)] = samples_[static_cast<std::size_t>(i)].z;
    }
    LUBackSubstitute(A_, permutation_, w);
    return w;
}

}  // namespace corvane
