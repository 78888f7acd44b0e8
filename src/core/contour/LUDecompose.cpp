#include "contour/LUDecompose.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "contour/NumericException.h"
#include "contour/ParallelFor.h"
#include "platform/Progress.h"

namespace corvane {
namespace {

// Columns per block: progress and cancel come once per block, and the
// update of the columns right of a block is a product with an inner
// dimension of kBlock, long enough for the matrix library's full speed.
constexpr int kBlock = 128;
// Columns decomposed one after another inside a block.
constexpr int kLeaf = 16;
// Below this order the system is decomposed on one thread.
constexpr int kParallelOrder = 256;

// The matrix library is called from our own threads, each call on the
// thread that makes it, so its own workers never compete with them.
void UseCallingThreadOnly() {
    static std::once_flag once;
    std::call_once(once, [] { openblas_set_num_threads(1); });
}

class Decomposition {
public:
    Decomposition(Matrix& a, std::vector<int>& permutation, int& parity, std::vector<double>& scale)
        : a_(a), n_(a.Rows()), permutation_(permutation), parity_(parity), scale_(scale) {}

    double* At(int row, int col) { return a_.Row(row) + col; }

    // Decomposes columns [c0, c0 + width) over rows c0..n-1, whose entries
    // have all earlier columns' contributions subtracted already.
    void Panel(int c0, int width) {
        if (width <= kLeaf) {
            Leaf(c0, width);
            return;
        }
        const int w1 = std::max(kLeaf, width / 2 / kLeaf * kLeaf);
        Panel(c0, w1);
        UpdateRight(c0, w1, c0 + w1, width - w1, 1);
        Panel(c0 + w1, width - w1);
    }

    // Brings columns [col, col + count) up to date with the just decomposed
    // columns [c0, c0 + width): the rows of the block become rows of U, and
    // the rows below lose the block's contribution (a matrix product).
    void UpdateRight(int c0, int width, int col, int count, int threads) {
        const int below = n_ - c0 - width;
        ParallelFor(count, threads, [&](int begin, int end) {
            cblas_dtrsm(CblasRowMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, width,
                        end - begin, 1.0, At(c0, c0), n_, At(c0, col + begin), n_);
            if (below > 0) {
                cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, below, end - begin, width,
                            -1.0, At(c0 + width, c0), n_, At(c0, col + begin), n_, 1.0,
                            At(c0 + width, col + begin), n_);
            }
        });
    }

private:
    // Column after column: the pivot is the row with the greatest scaled
    // magnitude (the last of equal ones), swapped whole into place; a pivot
    // below kLuTiny becomes kLuTiny; the column below is divided by it and
    // the rest of the leaf updated. The pivot search for the next column
    // runs in the same pass over the rows.
    void Leaf(int c0, int width) {
        const int end = c0 + width;
        int imax = Pivot(c0, c0, n_);
        for (int j = c0; j < end; ++j) {
            if (imax != j) {
                std::swap_ranges(a_.Row(imax), a_.Row(imax) + n_, a_.Row(j));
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

    int Pivot(int col, int first, int last) {
        double big = 0.0;
        int imax = first;
        for (int i = first; i < last; ++i) {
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
};

}  // namespace

// Right-looking and blocked: each block of columns is decomposed (pivot
// search, whole-row swaps, the zero-pivot rule, all column by column as in
// Crout's walk), then the columns to its right are brought up to date with
// it in one triangular solve and one matrix product, split over the cores.
// The pivots and factors are those of the column walk; only the order of
// the sums differs.
bool LUDecompose(Matrix& a, std::vector<int>& permutation, int& parity, ProgressSink* progress) {
    const int n = a.Rows();
    parity = 1;
    permutation.assign(static_cast<std::size_t>(n), 0);
    std::vector<double> scale(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double* row = a.Row(i);
        double big = 0.0;
        for (int j = 0; j < n; ++j) {
            big = std::max(big, std::fabs(row[j]));
        }
        if (big < kLuTiny) {
            throw NumericException();
        }
        scale[static_cast<std::size_t>(i)] = 1.0 / big;
    }
    UseCallingThreadOnly();
    Decomposition d(a, permutation, parity, scale);
    const int threads = n >= kParallelOrder ? DefaultThreadCount() : 1;
    for (int j0 = 0; j0 < n; j0 += kBlock) {
        if (progress != nullptr && progress->IsCancelled()) {
            return false;
        }
        const int jb = std::min(kBlock, n - j0);
        d.Panel(j0, jb);
        if (j0 + jb < n) {
            d.UpdateRight(j0, jb, j0 + jb, n - j0 - jb, threads);
        }
        if (progress != nullptr) {
            // What is left after the first x n columns is the decomposition
            // of an order (1 - x) n system: (1 - x)^3 of the work.
            const double rest = 1.0 - static_cast<double>(j0 + jb) / n;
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
