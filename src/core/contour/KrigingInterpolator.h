#pragma once

#include <vector>

#include "contour/Interpolator.h"
#include "contour/Matrix.h"

namespace corvane {

class ProgressSink;

// Ordinary Kriging with the linear variogram slope x h and no nugget. The
// system is built and decomposed once in the constructor, which throws
// NumericException for an empty sample range and SizeLimitException when
// the system would take more than kMaxKrigingBytes (about 16,000 samples).
// Samples at the same position (two points in one raster cell) would make
// the system singular and the values meaningless, so they are merged into
// one sample with their mean.
class KrigingInterpolator : public Interpolator {
public:
    // The decomposition reports to `progress` per block and stops at a
    // cancel there; Decomposed() then says false and nothing may be solved.
    KrigingInterpolator(const SamplePoint* first, const SamplePoint* last, double slope,
                        ProgressSink* progress = nullptr);

    bool Decomposed() const { return decomposed_; }

    // Solves the decomposed system for (x, y); the samples given here must be
    // those given to the constructor.
    double InterpolateAt(double x, double y, const SamplePoint* first,
                         const SamplePoint* last) override;

    // w = A^-1 [z; 0] over the merged samples. Since A is symmetric, the value
    // at (x, y) is the sum of w[i] x slope x distance(i) over the merged
    // samples, plus w[n].
    std::vector<double> DualWeights() const;
    const std::vector<SamplePoint>& MergedSamples() const { return samples_; }

    const Matrix& A() const { return A_; }
    int SampleCount() const { return n_; }
    double Slope() const { return slope_; }

private:
    std::vector<SamplePoint> samples_;
    std::size_t given_ = 0;
    Matrix A_;
    std::vector<int> permutation_;
    int n_ = 0;
    double slope_ = 0.0;
    bool decomposed_ = false;
    std::vector<double> b_;  // reused between calls
};

}  // namespace corvane
