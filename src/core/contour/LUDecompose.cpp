#include "contour/LUDecompose.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "contour/NumericException.h"
#include "contour/ParallelFor.h"
#include "contour/SimdKernels.h"
#include "platform/Progress.h"

namespace corvane {
namespace {

// Columns per block: progress and cancel come once per block, and the
// update of the columns right of a block is a matrix product with an inner
// dimension of kBlock, long enough for the product kernel's full speed.
constexpr int kBlock = 128;
// Columns decomposed one after another inside a block.
constexpr int kLeaf = 16;
// Columns of the update handed to a thread at a time: about a quarter of a
// thread's share, so that the threads finish together, but no fewer than
// kMinChunk (the product's own tiles) nor more than kMaxChunk (a chunk's
// packed rows stay in the second-level cache while the block's columns
// stream past them once per chunk).
constexpr int kMinChunk = 96;
constexpr int kMaxChunk = 480;
// Below this order the system is decomposed on one thread.
constexpr int kParallelOrder = 256;

class Decomposition {
public:
    Decomposition(Matrix& a, std::vector<int>& permutation, int& parity, std::vector<double>& scale)
        : a_(a), n_(a.Rows()), permutation_(permutation), parity_(parity), scale_(scale) {}

    // Decomposes the block of columns [b0, b0 + width) over rows b0..n-1,
    // whose entries have all earlier columns' contributions subtracted
    // already. Its row swaps stay within the block; SwapOutside() applies
    // them to the other columns.
    void Block(int b0, int width) {
        blockBegin_ = b0;
        blockEnd_ = b0 + width;
        Panel(b0, width);
    }

    void SwapOutside(int b0, int width) {
        for (int j = b0; j < b0 + width; ++j) {
            const int p = permutation_[static_cast<std::size_t>(j)];
            if (p != j) {
                std::swap_ranges(a_.Row(p), a_.Row(p) + b0, a_.Row(j));
                std::swap_ranges(a_.Row(p) + b0 + width, a_.Row(p) + n_, a_.Row(j) + b0 + width);
            }
        }
    }

    // Brings columns [col, col + count) up to date with the decomposed
    // columns [c0, c0 + width): their rows there become rows of U, and the
    // rows below lose the block's contribution (a matrix product).
    void Update(int c0, int width, int col, int count) {
        SolveUnitLower(c0, width, col, count);
        simd::SubtractProduct(n_ - c0 - width, count, width, At(c0 + width, c0), n_, At(c0, col),
                              n_, At(c0 + width, col), n_);
    }

private:
    double* At(int row, int col) { return a_.Row(row) + col; }

    void Panel(int c0, int width) {
        if (width <= kLeaf) {
            Leaf(c0, width);
            return;
        }
        const int w1 = std::max(kLeaf, width / 2 / kLeaf * kLeaf);
        Panel(c0, w1);
        Update(c0, w1, c0 + w1, width - w1);
        Panel(c0 + w1, width - w1);
    }

    // Rows [c0, c0 + k) of columns [col, col + count) become L^-1 times
    // themselves, L the unit lower triangle of the decomposed columns there.
    void SolveUnitLower(int c0, int k, int col, int count) {
        if (k <= kLeaf) {
            for (int r = 1; r < k; ++r) {
                double* row = At(c0 + r, col);
                const double* l = At(c0 + r, c0);
                for (int t = 0; t < r; ++t) {
                    simd::SubtractScaled(row, At(c0 + t, col), l[t], count);
                }
            }
            return;
        }
        const int k1 = std::max(kLeaf, k / 2 / kLeaf * kLeaf);
        SolveUnitLower(c0, k1, col, count);
        simd::SubtractProduct(k - k1, count, k1, At(c0 + k1, c0), n_, At(c0, col), n_,
                              At(c0 + k1, col), n_);
        SolveUnitLower(c0 + k1, k - k1, col, count);
    }

    // Column after column: the pivot is the row with the greatest scaled
    // magnitude (the last of equal ones), swapped into place; a pivot below
    // kLuTiny becomes kLuTiny; the column below is divided by it and the rest
    // of the leaf updated. The pivot search for the next column runs in the
    // same pass over the rows.
    void Leaf(int c0, int width) {
        const int end = c0 + width;
        int imax = Pivot(c0);
        for (int j = c0; j < end; ++j) {
            if (imax != j) {
                std::swap_ranges(At(imax, blockBegin_), At(imax, blockEnd_), At(j, blockBegin_));
                parity_ = -parity_;
                scale_[static_cast<std::size_t>(imax)] = scale_[static_cast<std::size_t>(j)];
            }
            permutation_[static_cast<std::size_t>(j)] = imax;
            double* pivotRow = a_.Row(j);
            if (std::fabs(pivotRow[j]) < kLuTiny) {
                pivotRow[j] = kLuTiny;
            }
            if (j == n_ - 1) {
                return;
            }
            const double inverse = 1.0 / pivotRow[j];
            const int next = j + 1;
            double big = 0.0;
            imax = next;
            for (int i = next; i < n_; ++i) {
                double* row = a_.Row(i);
                const double l = row[j] * inverse;
                row[j] = l;
                for (int k = next; k < end; ++k) {
                    row[k] -= l * pivotRow[k];
                }
                if (next < end) {
                    const double dum = scale_[static_cast<std::size_t>(i)] * std::fabs(row[next]);
                    if (dum >= big) {
                        big = dum;
                        imax = i;
                    }
                }
            }
        }
    }

    int Pivot(int col) {
        double big = 0.0;
        int imax = col;
        for (int i = col; i < n_; ++i) {
            const double dum = scale_[static_cast<std::size_t>(i)] * std::fabs(a_.Row(i)[col]);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        return imax;
    }

    Matrix& a_;
    int n_;
    std::vector<int>& permutation_;
    int& parity_;
    std::vector<double>& scale_;
    int blockBegin_ = 0;
    int blockEnd_ = 0;
};

}  // namespace

// Right-looking and blocked: each block of columns is decomposed (pivot
// search, row swaps, the zero-pivot rule, all column by column as in Crout's
// walk), then the columns to its right are brought up to date with it by a
// triangular solve and a matrix product. While one thread brings the next
// block up to date and decomposes it, the others update the columns beyond,
// a chunk at a time; the next block's row swaps reach the other columns once
// all have finished. The pivots and factors are those of the column walk;
// only the order of the sums differs.
bool LUDecompose(Matrix& a, std::vector<int>& permutation, int& parity, ProgressSink* progress) {
    const int n = a.Rows();
    parity = 1;
    permutation.assign(static_cast<std::size_t>(n), 0);
    std::vector<double> scale(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double* row = a.Row(i);
        // Four running maxima, so that the comparisons need not wait on each
        // other.
        double m[4] = {0.0, 0.0, 0.0, 0.0};
        int j = 0;
        for (; j + 4 <= n; j += 4) {
            for (int k = 0; k < 4; ++k) {
                m[k] = std::max(m[k], std::fabs(row[j + k]));
            }
        }
        for (; j < n; ++j) {
            m[0] = std::max(m[0], std::fabs(row[j]));
        }
        const double big = std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
        if (big < kLuTiny) {
            throw NumericException();
        }
        scale[static_cast<std::size_t>(i)] = 1.0 / big;
    }
    if (n == 0) {
        return true;
    }
    Decomposition d(a, permutation, parity, scale);
    const int threads = n >= kParallelOrder ? DefaultThreadCount() : 1;
    d.Block(0, std::min(kBlock, n));
    d.SwapOutside(0, std::min(kBlock, n));
    for (int j0 = 0; j0 < n; j0 += kBlock) {
        if (progress != nullptr && progress->IsCancelled()) {
            return false;
        }
        const int jb = std::min(kBlock, n - j0);
        const int next = j0 + jb;
        const int nextWidth = std::min(kBlock, n - next);
        if (next < n) {
            const int rest = next + nextWidth;
            const int chunk =
                std::clamp((n - rest) / (4 * threads) / 24 * 24, kMinChunk, kMaxChunk);
            std::atomic<int> chunks{0};
            RunOnThreads(threads, [&](int t) {
                if (t == 0) {
                    d.Update(j0, jb, next, nextWidth);
                    d.Block(next, nextWidth);
                }
                for (;;) {
                    const int col = rest + chunk * chunks.fetch_add(1);
                    if (col >= n) {
                        return;
                    }
                    d.Update(j0, jb, col, std::min(chunk, n - col));
                }
            });
            d.SwapOutside(next, nextWidth);
        }
        if (progress != nullptr) {
            // What is left after the first x n columns is the decomposition
            // of an order (1 - x) n system: (1 - x)^3 of the work.
            const double rest = 1.0 - static_cast<double>(next) / n;
            progress->SetProgress(static_cast<int>(100.0 * (1.0 - rest * rest * rest)));
        }
    }
    return true;
}

void LUBackSubstitute(const Matrix& a, const std::vector<int>& permutation,
                      std::vector<double>& b) {
    const int n = a.Rows();
    int first = -1;
    for (int i = 0; i < n; ++i) {
        const int ip = permutation[static_cast<std::size_t>(i)];
        double sum = b[static_cast<std::size_t>(ip)];
        b[static_cast<std::size_t>(ip)] = b[static_cast<std::size_t>(i)];
        if (first >= 0) {
            const double* row = a.Row(i);
            for (int k = first; k < i; ++k) {
                sum -= row[k] * b[static_cast<std::size_t>(k)];
            }
        } else if (sum != 0.0) {
            first = i;
        }
        b[static_cast<std::size_t>(i)] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        const double* row = a.Row(i);
        double sum = b[static_cast<std::size_t>(i)];
        for (int k = i + 1; k < n; ++k) {
            sum -= row[k] * b[static_cast<std::size_t>(k)];
        }
        b[static_cast<std::size_t>(i)] = sum / row[i];
    }
}

}  // namespace corvane
