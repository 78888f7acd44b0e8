#include "contour/SimdKernels.h"

#include "contour/EdgeCrossing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CORVANE_HAVE_X86_DISPATCH 1
#endif

namespace corvane::simd {
namespace {

std::atomic<int> gLimit{static_cast<int>(Isa::Best)};

void SubtractProductScalar(int m, int n, int k, const double* a, int lda, const double* b, int ldb,
                           double* c, int ldc) {
    for (int i = 0; i < m; ++i) {
        double* ci = c + static_cast<std::ptrdiff_t>(i) * ldc;
        for (int p = 0; p < k; ++p) {
            const double aip = a[static_cast<std::ptrdiff_t>(i) * lda + p];
            const double* bp = b + static_cast<std::ptrdiff_t>(p) * ldb;
            for (int j = 0; j < n; ++j) {
                ci[j] -= aip * bp[j];
            }
        }
    }
}

void NodeRangeScalar(const float* a, const float* b, int count, float& low, float& high) {
    float lo = a[0], hi = a[0];
    bool nan = false;
    for (int j = 0; j < count; ++j) {
        for (const float v : {a[j], b[j]}) {
            nan = nan || v != v;
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
    }
    low = nan ? -HUGE_VALF : lo;
    high = nan ? HUGE_VALF : hi;
}

// The first candidate at distance 0, in candidate order (which is sample
// order), wins, as in the plain loop.
double FirstHit(double x, const double* sx, const double* dy2, const double* sz, int count) {
    for (int k = 0; k < count; ++k) {
        const double dx = x - sx[k];
        if (dx * dx + dy2[k] == 0.0) {
            return sz[k];
        }
    }
    return 0.0;
}

double IdwScalar(double x, const double* sx, const double* dy2, const double* sz, int count,
                 double r2) {
    double wsum = 0.0;
    double wzsum = 0.0;
    for (int k = 0; k < count; ++k) {
        const double dx = x - sx[k];
        const double s = dx * dx + dy2[k];
        if (s == 0.0) {
            return sz[k];
        }
        if (s <= r2) {
            const double w = 1.0 / (s * s);
            wsum += w;
            wzsum += w * sz[k];
        }
    }
    return wsum == 0.0 ? 0.0 : wzsum / wsum;
}

double WeightedDistanceSumScalar(double x, double y, const double* sx, const double* sy,
                                 const double* w, int count) {
    double sum = 0.0;
    for (int k = 0; k < count; ++k) {
        const double dx = x - sx[k];
        const double dy = y - sy[k];
        sum += w[k] * std::sqrt(dx * dx + dy * dy);
    }
    return sum;
}

// Both nodes strictly on one side and more than 1e-15 away from the level:
// the product of the two differences is then a positive float for certain.
constexpr float kClearlyApart = 1e-15f;

inline void ExactEdge(const float* a, const float* b, float level, float* out, int j,
                      std::vector<int>* crossings) {
    out[j] = EdgeCrossing(a[j], b[j], level);
    if (crossings != nullptr && EdgeHasCrossing(out[j])) {
        crossings->push_back(j);
    }
}

void EdgeCrossingRowScalar(const float* a, const float* b, float level, float* out, int from,
                           int count, std::vector<int>* crossings) {
    for (int j = from; j < count; ++j) {
        const bool same = (a[j] > level) == (b[j] > level);
        if (same && std::fabs(a[j] - level) > kClearlyApart &&
            std::fabs(b[j] - level) > kClearlyApart) {
            out[j] = kNoCrossing;
        } else {
            ExactEdge(a, b, level, out, j, crossings);
        }
    }
}

#ifdef CORVANE_HAVE_X86_DISPATCH

__attribute__((target("avx2,fma"))) void EdgeCrossingRowAvx2(const float* a, const float* b,
                                                             float level, float* out, int count,
                                                             std::vector<int>* crossings) {
    const __m256 v = _mm256_set1_ps(level);
    const __m256 apart = _mm256_set1_ps(kClearlyApart);
    const __m256 none = _mm256_set1_ps(kNoCrossing);
    const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    int j = 0;
    for (; j + 8 <= count; j += 8) {
        const __m256 va = _mm256_loadu_ps(a + j);
        const __m256 vb = _mm256_loadu_ps(b + j);
        const __m256 ga = _mm256_cmp_ps(va, v, _CMP_GT_OQ);
        const __m256 gb = _mm256_cmp_ps(vb, v, _CMP_GT_OQ);
        const __m256 same =
            _mm256_xor_ps(_mm256_xor_ps(ga, gb), _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
        const __m256 fa =
            _mm256_cmp_ps(_mm256_and_ps(_mm256_sub_ps(va, v), absMask), apart, _CMP_GT_OQ);
        const __m256 fb =
            _mm256_cmp_ps(_mm256_and_ps(_mm256_sub_ps(vb, v), absMask), apart, _CMP_GT_OQ);
        const int fast = _mm256_movemask_ps(_mm256_and_ps(same, _mm256_and_ps(fa, fb)));
        _mm256_storeu_ps(out + j, none);
        if (fast != 0xFF) {
            for (int l = 0; l < 8; ++l) {
                if ((fast & (1 << l)) == 0) {
                    ExactEdge(a, b, level, out, j + l, crossings);
                }
            }
        }
    }
    EdgeCrossingRowScalar(a, b, level, out, j, count, crossings);
}

__attribute__((target("avx2,fma"))) double HorizontalSum(__m256d v) {
    const __m128d lo = _mm256_castpd256_pd128(v);
    const __m128d hi = _mm256_extractf128_pd(v, 1);
    const __m128d s = _mm_add_pd(lo, hi);
    return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

// The squared distance is a plain multiply-add without fusing, so that the
// radius test and the exact-hit test decide as the plain loop does.
__attribute__((target("avx2,fma"))) double IdwAvx2(double x, const double* sx, const double* dy2,
                                                   const double* sz, int count, double r2) {
    const __m256d vx = _mm256_set1_pd(x);
    const __m256d vr2 = _mm256_set1_pd(r2);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1.0);
    __m256d wsum0 = zero, wsum1 = zero, wz0 = zero, wz1 = zero, hit = zero;
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256d dx0 = _mm256_sub_pd(vx, _mm256_loadu_pd(sx + k));
        const __m256d dx1 = _mm256_sub_pd(vx, _mm256_loadu_pd(sx + k + 4));
        const __m256d s0 = _mm256_add_pd(_mm256_mul_pd(dx0, dx0), _mm256_loadu_pd(dy2 + k));
        const __m256d s1 = _mm256_add_pd(_mm256_mul_pd(dx1, dx1), _mm256_loadu_pd(dy2 + k + 4));
        const __m256d in0 = _mm256_cmp_pd(s0, vr2, _CMP_LE_OQ);
        const __m256d in1 = _mm256_cmp_pd(s1, vr2, _CMP_LE_OQ);
        hit = _mm256_or_pd(hit, _mm256_cmp_pd(s0, zero, _CMP_EQ_OQ));
        hit = _mm256_or_pd(hit, _mm256_cmp_pd(s1, zero, _CMP_EQ_OQ));
        const __m256d w0 = _mm256_and_pd(in0, _mm256_div_pd(one, _mm256_mul_pd(s0, s0)));
        const __m256d w1 = _mm256_and_pd(in1, _mm256_div_pd(one, _mm256_mul_pd(s1, s1)));
        wsum0 = _mm256_add_pd(wsum0, w0);
        wsum1 = _mm256_add_pd(wsum1, w1);
        wz0 = _mm256_fmadd_pd(w0, _mm256_loadu_pd(sz + k), wz0);
        wz1 = _mm256_fmadd_pd(w1, _mm256_loadu_pd(sz + k + 4), wz1);
    }
    for (; k < count; k += 4) {
        const __m256d dx0 = _mm256_sub_pd(vx, _mm256_loadu_pd(sx + k));
        const __m256d s0 = _mm256_add_pd(_mm256_mul_pd(dx0, dx0), _mm256_loadu_pd(dy2 + k));
        const __m256d in0 = _mm256_cmp_pd(s0, vr2, _CMP_LE_OQ);
        hit = _mm256_or_pd(hit, _mm256_cmp_pd(s0, zero, _CMP_EQ_OQ));
        const __m256d w0 = _mm256_and_pd(in0, _mm256_div_pd(one, _mm256_mul_pd(s0, s0)));
        wsum0 = _mm256_add_pd(wsum0, w0);
        wz0 = _mm256_fmadd_pd(w0, _mm256_loadu_pd(sz + k), wz0);
    }
    if (_mm256_movemask_pd(hit) != 0) {
        return FirstHit(x, sx, dy2, sz, count);
    }
    const double wsum = HorizontalSum(_mm256_add_pd(wsum0, wsum1));
    const double wzsum = HorizontalSum(_mm256_add_pd(wz0, wz1));
    return wsum == 0.0 ? 0.0 : wzsum / wsum;
}

__attribute__((target("avx2,fma"))) double WeightedDistanceSumAvx2(double x, double y,
                                                                   const double* sx,
                                                                   const double* sy,
                                                                   const double* w, int count) {
    const __m256d vx = _mm256_set1_pd(x);
    const __m256d vy = _mm256_set1_pd(y);
    __m256d acc0 = _mm256_setzero_pd();
    __m256d acc1 = _mm256_setzero_pd();
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256d dx0 = _mm256_sub_pd(vx, _mm256_loadu_pd(sx + k));
        const __m256d dy0 = _mm256_sub_pd(vy, _mm256_loadu_pd(sy + k));
        const __m256d dx1 = _mm256_sub_pd(vx, _mm256_loadu_pd(sx + k + 4));
        const __m256d dy1 = _mm256_sub_pd(vy, _mm256_loadu_pd(sy + k + 4));
        const __m256d d0 = _mm256_sqrt_pd(_mm256_fmadd_pd(dx0, dx0, _mm256_mul_pd(dy0, dy0)));
        const __m256d d1 = _mm256_sqrt_pd(_mm256_fmadd_pd(dx1, dx1, _mm256_mul_pd(dy1, dy1)));
        acc0 = _mm256_fmadd_pd(_mm256_loadu_pd(w + k), d0, acc0);
        acc1 = _mm256_fmadd_pd(_mm256_loadu_pd(w + k + 4), d1, acc1);
    }
    for (; k < count; k += 4) {
        const __m256d dx0 = _mm256_sub_pd(vx, _mm256_loadu_pd(sx + k));
        const __m256d dy0 = _mm256_sub_pd(vy, _mm256_loadu_pd(sy + k));
        const __m256d d0 = _mm256_sqrt_pd(_mm256_fmadd_pd(dx0, dx0, _mm256_mul_pd(dy0, dy0)));
        acc0 = _mm256_fmadd_pd(_mm256_loadu_pd(w + k), d0, acc0);
    }
    return HorizontalSum(_mm256_add_pd(acc0, acc1));
}

// Eight candidates at a time; the weight 1 / s^2 from the 14-bit reciprocal
// estimate refined by two Newton steps (to full double precision, about
// 1e-15 relative), which is far cheaper than a division.
__attribute__((target("avx512f"), always_inline)) inline void IdwStep8(
    __m512d vx, __m512d vr2, const double* sx, const double* dy2, const double* sz, __m512d& wsum,
    __m512d& wz, __mmask8& hit, bool mayHit) {
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512d dx = _mm512_sub_pd(vx, _mm512_loadu_pd(sx));
    const __m512d s = _mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_loadu_pd(dy2));
    const __mmask8 in = _mm512_cmp_pd_mask(s, vr2, _CMP_LE_OQ);
    if (mayHit) {
        hit |= _mm512_cmp_pd_mask(s, _mm512_setzero_pd(), _CMP_EQ_OQ);
    }
    const __m512d a = _mm512_mul_pd(s, s);
    __m512d r = _mm512_maskz_rcp14_pd(0xFF, a);
    r = _mm512_fmadd_pd(r, _mm512_fnmadd_pd(a, r, one), r);
    r = _mm512_fmadd_pd(r, _mm512_fnmadd_pd(a, r, one), r);
    wsum = _mm512_mask_add_pd(wsum, in, wsum, r);
    wz = _mm512_mask3_fmadd_pd(r, _mm512_loadu_pd(sz), wz, in);
}

__attribute__((target("avx512f"))) double IdwAvx512(double x, const double* sx, const double* dy2,
                                                    const double* sz, int count, double r2,
                                                    bool mayHit) {
    const __m512d vx = _mm512_set1_pd(x);
    const __m512d vr2 = _mm512_set1_pd(r2);
    __m512d ws0 = _mm512_setzero_pd(), ws1 = ws0, wz0 = ws0, wz1 = ws0;
    __mmask8 hit = 0;
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        IdwStep8(vx, vr2, sx + k, dy2 + k, sz + k, ws0, wz0, hit, mayHit);
        IdwStep8(vx, vr2, sx + k + 8, dy2 + k + 8, sz + k + 8, ws1, wz1, hit, mayHit);
    }
    if (k < count) {
        IdwStep8(vx, vr2, sx + k, dy2 + k, sz + k, ws0, wz0, hit, mayHit);
    }
    const __m512d wsum = _mm512_add_pd(ws0, ws1);
    const __m512d wz = _mm512_add_pd(wz0, wz1);
    if (hit != 0) {
        return FirstHit(x, sx, dy2, sz, count);
    }
    double lanes[2][8];
    _mm512_storeu_pd(lanes[0], wsum);
    _mm512_storeu_pd(lanes[1], wz);
    double ws = 0.0;
    double wzs = 0.0;
    for (int l = 0; l < 8; ++l) {
        ws += lanes[0][l];
        wzs += lanes[1][l];
    }
    return ws == 0.0 ? 0.0 : wzs / ws;
}

__attribute__((target("avx512f"), always_inline)) inline __m512d Distance8(__m512d vx, __m512d vy,
                                                                           const double* sx,
                                                                           const double* sy) {
    const __m512d zero = _mm512_setzero_pd();
    const __m512d dx = _mm512_sub_pd(vx, _mm512_loadu_pd(sx));
    const __m512d dy = _mm512_sub_pd(vy, _mm512_loadu_pd(sy));
    const __m512d sq = _mm512_fmadd_pd(dx, dx, _mm512_mul_pd(dy, dy));
    const __mmask8 nonzero = _mm512_cmp_pd_mask(sq, zero, _CMP_NEQ_OQ);
    const __m512d h = _mm512_mul_pd(_mm512_set1_pd(0.5), sq);
    const __m512d threeHalves = _mm512_set1_pd(1.5);
    __m512d r = _mm512_maskz_rsqrt14_pd(nonzero, sq);
    r = _mm512_mul_pd(r, _mm512_fnmadd_pd(h, _mm512_mul_pd(r, r), threeHalves));
    r = _mm512_mul_pd(r, _mm512_fnmadd_pd(h, _mm512_mul_pd(r, r), threeHalves));
    return _mm512_mul_pd(sq, r);
}

// sqrt(s) as s / sqrt(s) from the 14-bit reciprocal square root refined by
// two Newton steps (about 1e-16 relative); a sample exactly at the node
// contributes 0 instead of 0 x infinity.
__attribute__((target("avx512f"))) double WeightedDistanceSumAvx512(double x, double y,
                                                                    const double* sx,
                                                                    const double* sy,
                                                                    const double* w, int count) {
    const __m512d vx = _mm512_set1_pd(x);
    const __m512d vy = _mm512_set1_pd(y);
    __m512d acc0 = _mm512_setzero_pd();
    __m512d acc1 = _mm512_setzero_pd();
    int k = 0;
    for (; k + 16 <= count; k += 16) {
        acc0 = _mm512_fmadd_pd(_mm512_loadu_pd(w + k), Distance8(vx, vy, sx + k, sy + k), acc0);
        acc1 = _mm512_fmadd_pd(_mm512_loadu_pd(w + k + 8),
                               Distance8(vx, vy, sx + k + 8, sy + k + 8), acc1);
    }
    for (; k < count; k += 8) {
        acc0 = _mm512_fmadd_pd(_mm512_loadu_pd(w + k), Distance8(vx, vy, sx + k, sy + k), acc0);
    }
    double lanes[8];
    _mm512_storeu_pd(lanes, _mm512_add_pd(acc0, acc1));
    double sum = 0.0;
    for (double l : lanes) {
        sum += l;
    }
    return sum;
}

// The product in tiles of kTileRows x kTileCols of c, each summed in 24
// registers over the whole of k: the tile's rows of a are read in place
// (they stay in the first-level cache across a chunk), b from a packed copy
// of kChunkCols columns that stays in the second-level cache.
constexpr int kTileRows = 8;
constexpr int kTileCols = 24;
constexpr int kChunkCols = 20 * kTileCols;

__attribute__((target("avx512f"))) void ProductTileAvx512(const double* a, int lda,
                                                          const double* pb, int k, double* c,
                                                          int ldc, int rows, int cols) {
    // Rows beyond `rows` repeat the first; their sums are not stored.
    const double* ar[kTileRows];
    for (int r = 0; r < kTileRows; ++r) {
        ar[r] = a + static_cast<std::ptrdiff_t>(r < rows ? r : 0) * lda;
    }
    __m512d acc[kTileRows][3];
#pragma GCC unroll 8
    for (int r = 0; r < kTileRows; ++r) {
#pragma GCC unroll 3
        for (int q = 0; q < 3; ++q) {
            acc[r][q] = _mm512_setzero_pd();
        }
    }
    for (int p = 0; p < k; ++p) {
        const __m512d b0 = _mm512_loadu_pd(pb);
        const __m512d b1 = _mm512_loadu_pd(pb + 8);
        const __m512d b2 = _mm512_loadu_pd(pb + 16);
#pragma GCC unroll 8
        for (int r = 0; r < kTileRows; ++r) {
            const __m512d v = _mm512_set1_pd(ar[r][p]);
            acc[r][0] = _mm512_fmadd_pd(v, b0, acc[r][0]);
            acc[r][1] = _mm512_fmadd_pd(v, b1, acc[r][1]);
            acc[r][2] = _mm512_fmadd_pd(v, b2, acc[r][2]);
        }
        pb += kTileCols;
    }
    __mmask8 masks[3];
    for (int q = 0; q < 3; ++q) {
        const int lanes = std::clamp(cols - 8 * q, 0, 8);
        masks[q] = static_cast<__mmask8>((1u << lanes) - 1u);
    }
#pragma GCC unroll 8
    for (int r = 0; r < kTileRows; ++r) {
        if (r < rows) {
            double* cr = c + static_cast<std::ptrdiff_t>(r) * ldc;
#pragma GCC unroll 3
            for (int q = 0; q < 3; ++q) {
                const __m512d old = _mm512_maskz_loadu_pd(masks[q], cr + 8 * q);
                _mm512_mask_storeu_pd(cr + 8 * q, masks[q], _mm512_sub_pd(old, acc[r][q]));
            }
        }
    }
}

__attribute__((target("avx512f"))) void SubtractProductAvx512(int m, int n, int k, const double* a,
                                                              int lda, const double* b, int ldb,
                                                              double* c, int ldc) {
    // 64-byte aligned, so that no load of the packed copy splits a cache line.
    const int chunkCols = std::min(kChunkCols, (n + kTileCols - 1) / kTileCols * kTileCols);
    const std::unique_ptr<double[]> buffer(
        new double[static_cast<std::size_t>(k) * static_cast<std::size_t>(chunkCols) + 8]);
    const auto address = reinterpret_cast<std::uintptr_t>(buffer.get());
    double* const chunk = buffer.get() + ((64 - address % 64) % 64) / sizeof(double);
    for (int j0 = 0; j0 < n; j0 += kChunkCols) {
        const int nc = std::min(kChunkCols, n - j0);
        // b's chunk in tiles of kTileCols columns, each k x kTileCols, the
        // columns beyond n as zeros.
        for (int t = 0; t * kTileCols < nc; ++t) {
            double* dst = chunk + static_cast<std::ptrdiff_t>(t) * k * kTileCols;
            const int cols = std::min(kTileCols, nc - t * kTileCols);
            for (int p = 0; p < k; ++p) {
                const double* src = b + static_cast<std::ptrdiff_t>(p) * ldb + j0 + t * kTileCols;
                std::copy_n(src, cols, dst);
                std::fill(dst + cols, dst + kTileCols, 0.0);
                dst += kTileCols;
            }
        }
        for (int i0 = 0; i0 < m; i0 += kTileRows) {
            const int rows = std::min(kTileRows, m - i0);
            for (int t = 0; t * kTileCols < nc; ++t) {
                ProductTileAvx512(a + static_cast<std::ptrdiff_t>(i0) * lda, lda,
                                  chunk + static_cast<std::ptrdiff_t>(t) * k * kTileCols, k,
                                  c + static_cast<std::ptrdiff_t>(i0) * ldc + j0 + t * kTileCols,
                                  ldc, rows, std::min(kTileCols, nc - t * kTileCols));
            }
        }
    }
}

__attribute__((target("avx2"))) inline void TakeRange(__m256 v, __m256& lo, __m256& hi,
                                                      __m256& nan) {
    nan = _mm256_or_ps(nan, _mm256_cmp_ps(v, v, _CMP_UNORD_Q));
    lo = _mm256_min_ps(lo, v);
    hi = _mm256_max_ps(hi, v);
}

__attribute__((target("avx2"))) void NodeRangeAvx2(const float* a, const float* b, int count,
                                                   float& low, float& high) {
    if (count < 8) {
        NodeRangeScalar(a, b, count, low, high);
        return;
    }
    __m256 lo = _mm256_loadu_ps(a), hi = lo, nan = _mm256_setzero_ps();
    int j = 0;
    for (; j + 8 <= count; j += 8) {
        TakeRange(_mm256_loadu_ps(a + j), lo, hi, nan);
        TakeRange(_mm256_loadu_ps(b + j), lo, hi, nan);
    }
    if (j < count) {  // the last eight, overlapping
        TakeRange(_mm256_loadu_ps(a + count - 8), lo, hi, nan);
        TakeRange(_mm256_loadu_ps(b + count - 8), lo, hi, nan);
    }
    float l[8], h[8];
    _mm256_storeu_ps(l, lo);
    _mm256_storeu_ps(h, hi);
    if (_mm256_movemask_ps(nan) != 0) {
        low = -HUGE_VALF;
        high = HUGE_VALF;
        return;
    }
    low = *std::min_element(l, l + 8);
    high = *std::max_element(h, h + 8);
}

__attribute__((target("avx512f"))) void SubtractScaledAvx512(double* y, const double* x, double a,
                                                             int count) {
    const __m512d va = _mm512_set1_pd(a);
    int j = 0;
    for (; j + 8 <= count; j += 8) {
        _mm512_storeu_pd(y + j,
                         _mm512_fnmadd_pd(va, _mm512_loadu_pd(x + j), _mm512_loadu_pd(y + j)));
    }
    if (j < count) {
        const __mmask8 m = static_cast<__mmask8>((1u << (count - j)) - 1u);
        _mm512_mask_storeu_pd(
            y + j, m,
            _mm512_fnmadd_pd(va, _mm512_maskz_loadu_pd(m, x + j), _mm512_maskz_loadu_pd(m, y + j)));
    }
}

bool UseAvx512() {
    static const bool yes = __builtin_cpu_supports("avx512f");
    return yes && gLimit.load(std::memory_order_relaxed) >= static_cast<int>(Isa::Best);
}

bool UseAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return yes && gLimit.load(std::memory_order_relaxed) >= static_cast<int>(Isa::Avx2);
}

#endif

}  // namespace

void EdgeCrossingRow(const float* a, const float* b, float level, float* out, int count,
                     std::vector<int>* crossings) {
#ifdef CORVANE_HAVE_X86_DISPATCH
    if (UseAvx2()) {
        EdgeCrossingRowAvx2(a, b, level, out, count, crossings);
        return;
    }
#endif
    EdgeCrossingRowScalar(a, b, level, out, 0, count, crossings);
}

void SubtractProduct(int m, int n, int k, const double* a, int lda, const double* b, int ldb,
                     double* c, int ldc) {
    if (m <= 0 || n <= 0 || k <= 0) {
        return;
    }
#ifdef CORVANE_HAVE_X86_DISPATCH
    if (UseAvx512()) {
        SubtractProductAvx512(m, n, k, a, lda, b, ldb, c, ldc);
        return;
    }
#endif
    SubtractProductScalar(m, n, k, a, lda, b, ldb, c, ldc);
}

void NodeRange(const float* a, const float* b, int count, float& low, float& high) {
#ifdef CORVANE_HAVE_X86_DISPATCH
    if (UseAvx2()) {
        NodeRangeAvx2(a, b, count, low, high);
        return;
    }
#endif
    NodeRangeScalar(a, b, count, low, high);
}

void SubtractScaled(double* y, const double* x, double a, int count) {
#ifdef CORVANE_HAVE_X86_DISPATCH
    if (UseAvx512()) {
        SubtractScaledAvx512(y, x, a, count);
        return;
    }
#endif
    for (int j = 0; j < count; ++j) {
        y[j] -= a * x[j];
    }
}

void LimitInstructionSet(Isa limit) {
    gLimit.store(static_cast<int>(limit));
}

double IdwPower4(double x, const double* sx, const double* dy2, const double* sz, int count,
                 double r2, bool mayHit) {
#ifdef CORVANE_HAVE_X86_DISPATCH
    if (UseAvx512()) {
        return IdwAvx512(x, sx, dy2, sz, count, r2, mayHit);
    }
    if (UseAvx2()) {
        return IdwAvx2(x, sx, dy2, sz, count, r2);
    }
#endif
    return IdwScalar(x, sx, dy2, sz, count, r2);
}

double WeightedDistanceSum(double x, double y, const double* sx, const double* sy, const double* w,
                           int count) {
#ifdef CORVANE_HAVE_X86_DISPATCH
    if (UseAvx512()) {
        return WeightedDistanceSumAvx512(x, y, sx, sy, w, count);
    }
    if (UseAvx2()) {
        return WeightedDistanceSumAvx2(x, y, sx, sy, w, count);
    }
#endif
    return WeightedDistanceSumScalar(x, y, sx, sy, w, count);
}

}  // namespace corvane::simd
