#include "contour/LUDecompose.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "contour/NumericException.h"
#include "contour/ParallelFor.h"
#include "contour/SimdKernels.h"
#include "platform/Progress.h"

namespace corvane {

// The columns are processed in panels of kPanelWidth: each panel is copied
// out once, brought up to date against all earlier columns with contiguous
// multiply-adds (rows in parallel), and then decomposed column by column
// exactly as Crout's method walks, with the same pivot rule and whole-row
// swaps. Only the order of the sums differs from the column-at-a-time walk.
bool LUDecompose(Matrix& a, std::vector<int>& permutation, int& parity, ProgressSink* progress) {
    constexpr int kW = simd::kPanelWidth;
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

    // panel[i * kW + c] holds column j0 + c of row i while the panel is worked on.
    std::vector<double> panel(static_cast<std::size_t>(n) * kW);
    const int threads = n >= 256 ? DefaultThreadCount() : 1;
    for (int j0 = 0; j0 < n; j0 += kW) {
        if (progress != nullptr && progress->IsCancelled()) {
            return false;
        }
        const int jb = std::min(kW, n - j0);
        for (int i = 0; i < n; ++i) {
            double* p = &panel[static_cast<std::size_t>(i) * kW];
            std::fill(p, p + kW, 0.0);
            std::copy_n(a.Row(i) + j0, jb, p);
        }
        // Rows above the panel: upper-triangle entries, one row after another.
        for (int i = 1; i < j0; ++i) {
            simd::PanelUpdate(a.Row(i), panel.data(), i, &panel[static_cast<std::size_t>(i) * kW]);
        }
        // Rows from the panel down: the contributions of all earlier columns.
        if (j0 > 0) {
            ParallelFor(n - j0, threads, [&](int begin, int end) {
                for (int i = j0 + begin; i < j0 + end; ++i) {
                    simd::PanelUpdate(a.Row(i), panel.data(), j0,
                                      &panel[static_cast<std::size_t>(i) * kW]);
                }
            });
        }
        // Within the panel, Crout's column walk with the panel's own columns.
        for (int c = 0; c < jb; ++c) {
            const int j = j0 + c;
            for (int i = j0; i < n; ++i) {
                const int kEnd = std::min(i, j);
                double* pi = &panel[static_cast<std::size_t>(i) * kW];
                double sum = pi[c];
                for (int k = j0; k < kEnd; ++k) {
                    sum -= pi[k - j0] * panel[static_cast<std::size_t>(k) * kW + c];
                }
                pi[c] = sum;
            }
            double big = 0.0;
            int imax = j;
            for (int i = j; i < n; ++i) {
                const double dum = scale[static_cast<std::size_t>(i)] *
                                   std::fabs(panel[static_cast<std::size_t>(i) * kW + c]);
                if (dum >= big) {
                    big = dum;
                    imax = i;
                }
            }
            if (imax != j) {
                std::swap_ranges(a.Row(imax), a.Row(imax) + n, a.Row(j));
                std::swap_ranges(&panel[static_cast<std::size_t>(imax) * kW],
                                 &panel[static_cast<std::size_t>(imax) * kW] + kW,
                                 &panel[static_cast<std::size_t>(j) * kW]);
                parity = -parity;
                scale[static_cast<std::size_t>(imax)] = scale[static_cast<std::size_t>(j)];
            }
            permutation[static_cast<std::size_t>(j)] = imax;
            double& pivot = panel[static_cast<std::size_t>(j) * kW + c];
            if (std::fabs(pivot) < kLuTiny) {
                pivot = kLuTiny;
            }
            if (j != n - 1) {
                const double dum = 1.0 / pivot;
                for (int i = j + 1; i < n; ++i) {
                    panel[static_cast<std::size_t>(i) * kW + c] *= dum;
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            std::copy_n(&panel[static_cast<std::size_t>(i) * kW], jb, a.Row(i) + j0);
        }
        if (progress != nullptr) {
            // Column j costs about j (n - j / 2) multiply-adds, so the first
            // x n columns hold x^2 (3 - x) / 2 of the work.
            const double x = static_cast<double>(j0 + jb) / n;
            progress->SetProgress(static_cast<int>(100.0 * x * x * (3.0 - x) / 2.0));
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
