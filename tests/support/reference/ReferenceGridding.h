#pragma once

// Plain reference implementations of the gridding kernels, written step by
// step as the algorithms walk, without any speed-up. The production kernels
// are checked against these (tests) and timed against them (benchmarks).

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "contour/Matrix.h"
#include "contour/NumericException.h"
#include "contour/SamplePoint.h"
#include "document/ZoneGrid.h"

namespace corvane::reference {

inline constexpr double kTiny = 1.5e-16;

// Crout's method, one column at a time, with implicit scaled partial pivoting.
// `columns` >= 0 stops after that many columns (for timing a part of a
// decomposition too slow to run whole).
inline void LUDecompose(Matrix& a, std::vector<int>& indx, int& d, int columns = -1) {
    const int n = a.Rows();
    std::vector<double> vv(static_cast<std::size_t>(n));
    d = 1;
    indx.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        double big = 0.0;
        for (int j = 0; j < n; ++j) {
            const double temp = std::fabs(a.At(i, j));
            if (temp > big) {
                big = temp;
            }
        }
        if (big < kTiny) {
            throw NumericException();
        }
        vv[static_cast<std::size_t>(i)] = 1.0 / big;
    }
    const int lastColumn = columns < 0 ? n : columns;
    for (int j = 0; j < lastColumn; ++j) {
        for (int i = 0; i < j; ++i) {
            double sum = a.At(i, j);
            for (int k = 0; k < i; ++k) {
                sum -= a.At(i, k) * a.At(k, j);
            }
            a.At(i, j) = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i < n; ++i) {
            double sum = a.At(i, j);
            for (int k = 0; k < j; ++k) {
                sum -= a.At(i, k) * a.At(k, j);
            }
            a.At(i, j) = sum;
            const double dum = vv[static_cast<std::size_t>(i)] * std::fabs(sum);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            for (int k = 0; k < n; ++k) {
                std::swap(a.At(imax, k), a.At(j, k));
            }
            d = -d;
            vv[static_cast<std::size_t>(imax)] = vv[static_cast<std::size_t>(j)];
        }
        indx[static_cast<std::size_t>(j)] = imax;
        if (std::fabs(a.At(j, j)) < kTiny) {
            a.At(j, j) = kTiny;
        }
        if (j != n - 1) {
            const double dum = 1.0 / a.At(j, j);
            for (int i = j + 1; i < n; ++i) {
                a.At(i, j) *= dum;
            }
        }
    }
}

inline void LUBackSubstitute(const Matrix& a, const std::vector<int>& indx,
                             std::vector<double>& b) {
    const int n = a.Rows();
    int ii = -1;
    for (int i = 0; i < n; ++i) {
        const int ip = indx[static_cast<std::size_t>(i)];
        double sum = b[static_cast<std::size_t>(ip)];
        b[static_cast<std::size_t>(ip)] = b[static_cast<std::size_t>(i)];
        if (ii >= 0) {
            for (int j = ii; j < i; ++j) {
                sum -= a.At(i, j) * b[static_cast<std::size_t>(j)];
            }
        } else if (sum != 0.0) {
            ii = i;
        }
        b[static_cast<std::size_t>(i)] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < n; ++j) {
            sum -= a.At(i, j) * b[static_cast<std::size_t>(j)];
        }
        b[static_cast<std::size_t>(i)] = sum / a.At(i, i);
    }
}

inline double Idw(double x, double y, const std::vector<SamplePoint>& s, double radius = 200.0,
                  double power = 4.0) {
    std::vector<std::pair<double, double>> pairs;
    double sum = 0.0;
    for (const SamplePoint& p : s) {
        const double d = std::sqrt((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y));
        if (d == 0.0) {
            return p.z;
        }
        if (d <= radius) {
            const double w = 1.0 / std::pow(d, power);
            pairs.emplace_back(w, p.z);
            sum += w;
        }
    }
    for (auto& pr : pairs) {
        pr.first /= sum;
    }
    double result = 0.0;
    for (const auto& pr : pairs) {
        result += pr.first * pr.second;
    }
    return result;
}

// Ordinary Kriging, linear variogram, decomposed once, one full
// back-substitution per point.
class Kriging {
public:
    Kriging(const std::vector<SamplePoint>& s, double slope = 4.0) : s_(s), slope_(slope) {
        const int n = static_cast<int>(s.size());
        a_.Resize(n + 1, n + 1);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                a_.At(i, j) = slope * std::sqrt((s[i].x - s[j].x) * (s[i].x - s[j].x) +
                                                (s[i].y - s[j].y) * (s[i].y - s[j].y));
            }
            a_.At(i, n) = 1.0;
            a_.At(n, i) = 1.0;
        }
        a_.At(n, n) = 0.0;
        int d = 1;
        reference::LUDecompose(a_, indx_, d);
    }

    double At(double x, double y) const {
        const int n = static_cast<int>(s_.size());
        std::vector<double> b(static_cast<std::size_t>(n + 1));
        for (int i = 0; i < n; ++i) {
            b[static_cast<std::size_t>(i)] =
                slope_ * std::sqrt((x - s_[i].x) * (x - s_[i].x) + (y - s_[i].y) * (y - s_[i].y));
        }
        b[static_cast<std::size_t>(n)] = 1.0;
        reference::LUBackSubstitute(a_, indx_, b);
        double result = 0.0;
        for (int i = 0; i < n; ++i) {
            result += b[static_cast<std::size_t>(i)] * s_[i].z;
        }
        return result;
    }

private:
    std::vector<SamplePoint> s_;
    double slope_;
    Matrix a_;
    std::vector<int> indx_;
};

// The node loop of the raster gridding, single-threaded, one node per inner
// step. `cancelAfter` >= 0 cancels once that many steps have run; `rows`
// limits the rows computed (for timing a band of a raster too slow to
// compute whole); the returned grid then holds only those rows' values.
inline std::optional<ZoneGrid> Raster(const std::vector<SamplePoint>& s, int w, int h, int method,
                                      int rangeLow, int rangeHigh, long long cancelAfter = -1,
                                      int rows = -1, std::vector<int>* progress = nullptr) {
    if (w < 1 || h < 1) {
        return std::nullopt;
    }
    ZoneGrid g;
    g.cols = w;
    g.rows = h;
    g.data.assign(static_cast<std::size_t>(w) * h, 0.0f);
    const int n = w > h ? w : h;
    const int q = (n / 2) / 2;
    std::optional<Kriging> kriging;
    if (method == 1) {
        kriging.emplace(s);
    }
    float mn = 0.0f;
    float mx = 0.0f;
    long long count = 0;
    long long steps = 0;
    const int lastRow = rows < 0 ? n : rows;
    for (int row = 0; row < lastRow; ++row) {
        for (int col = 0; col < n; ++col) {
            if (col < w && row < h) {
                const double v =
                    method == 1 ? kriging->At(col - q, row - q) : Idw(col - q, row - q, s);
                const float f = static_cast<float>(v);
                g.data[static_cast<std::size_t>(row) * w + col] = f;
                if (count == 0) {
                    mn = mx = f;
                } else {
                    if (f < mn) {
                        mn = f;
                    }
                    if (f > mx) {
                        mx = f;
                    }
                }
                if (mn == mx) {
                    mn = static_cast<float>(rangeLow);
                    mx = static_cast<float>(rangeHigh);
                }
                ++count;
            }
            if (progress != nullptr) {
                progress->push_back(static_cast<int>(static_cast<double>(count) /
                                                     (static_cast<double>(w) * h) * 100));
            }
            if (cancelAfter >= 0 && ++steps >= cancelAfter) {
                return std::nullopt;
            }
        }
    }
    g.aux1 = mx;
    g.aux2 = mn;
    return g;
}

}  // namespace corvane::reference
