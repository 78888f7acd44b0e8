#include "contour/SimdKernels.h"

#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CORVANE_HAVE_X86_DISPATCH 1
#endif

namespace corvane::simd {
namespace {

void PanelUpdateScalar(const double* lrow, const double* panel, int count, double* out) {
    double acc[kPanelWidth] = {};
    for (int k = 0; k < count; ++k) {
        const double l = lrow[k];
        const double* p = panel + static_cast<long>(k) * kPanelWidth;
        for (int c = 0; c < kPanelWidth; ++c) {
            acc[c] += l * p[c];
        }
    }
    for (int c = 0; c < kPanelWidth; ++c) {
        out[c] -= acc[c];
    }
}

// The first candidate at distance 0, in candidate order (which is sample
// order), wins, as in the plain loop.
double FirstHit(double x, double y, const double* sx, const double* sy, const double* sz,
                int count) {
    for (int k = 0; k < count; ++k) {
        const double dx = x - sx[k];
        const double dy = y - sy[k];
        if (dx * dx + dy * dy == 0.0) {
            return sz[k];
        }
    }
    return 0.0;
}

double IdwScalar(double x, double y, const double* sx, const double* sy, const double* sz,
                 int count, double r2) {
    double wsum = 0.0;
    double wzsum = 0.0;
    for (int k = 0; k < count; ++k) {
        const double dx = x - sx[k];
        const double dy = y - sy[k];
        const double s = dx * dx + dy * dy;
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

#ifdef CORVANE_HAVE_X86_DISPATCH

__attribute__((target("avx2,fma"))) void PanelUpdateAvx2(const double* lrow, const double* panel,
                                                         int count, double* out) {
    static_assert(kPanelWidth == 16);
    __m256d a0 = _mm256_setzero_pd();
    __m256d a1 = _mm256_setzero_pd();
    __m256d a2 = _mm256_setzero_pd();
    __m256d a3 = _mm256_setzero_pd();
    for (int k = 0; k < count; ++k) {
        const __m256d l = _mm256_broadcast_sd(lrow + k);
        const double* p = panel + static_cast<long>(k) * kPanelWidth;
        a0 = _mm256_fmadd_pd(l, _mm256_loadu_pd(p), a0);
        a1 = _mm256_fmadd_pd(l, _mm256_loadu_pd(p + 4), a1);
        a2 = _mm256_fmadd_pd(l, _mm256_loadu_pd(p + 8), a2);
        a3 = _mm256_fmadd_pd(l, _mm256_loadu_pd(p + 12), a3);
    }
    _mm256_storeu_pd(out, _mm256_sub_pd(_mm256_loadu_pd(out), a0));
    _mm256_storeu_pd(out + 4, _mm256_sub_pd(_mm256_loadu_pd(out + 4), a1));
    _mm256_storeu_pd(out + 8, _mm256_sub_pd(_mm256_loadu_pd(out + 8), a2));
    _mm256_storeu_pd(out + 12, _mm256_sub_pd(_mm256_loadu_pd(out + 12), a3));
}

__attribute__((target("avx2,fma"))) double HorizontalSum(__m256d v) {
    const __m128d lo = _mm256_castpd256_pd128(v);
    const __m128d hi = _mm256_extractf128_pd(v, 1);
    const __m128d s = _mm_add_pd(lo, hi);
    return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

// The squared distance is a plain multiply-add without fusing, so that the
// radius test and the exact-hit test decide as the plain loop does.
__attribute__((target("avx2,fma"))) double IdwAvx2(double x, double y, const double* sx,
                                                   const double* sy, const double* sz, int count,
                                                   double r2) {
    const __m256d vx = _mm256_set1_pd(x);
    const __m256d vy = _mm256_set1_pd(y);
    const __m256d vr2 = _mm256_set1_pd(r2);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1.0);
    __m256d wsum0 = zero, wsum1 = zero, wz0 = zero, wz1 = zero, hit = zero;
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256d dx0 = _mm256_sub_pd(vx, _mm256_loadu_pd(sx + k));
        const __m256d dy0 = _mm256_sub_pd(vy, _mm256_loadu_pd(sy + k));
        const __m256d dx1 = _mm256_sub_pd(vx, _mm256_loadu_pd(sx + k + 4));
        const __m256d dy1 = _mm256_sub_pd(vy, _mm256_loadu_pd(sy + k + 4));
        const __m256d s0 = _mm256_add_pd(_mm256_mul_pd(dx0, dx0), _mm256_mul_pd(dy0, dy0));
        const __m256d s1 = _mm256_add_pd(_mm256_mul_pd(dx1, dx1), _mm256_mul_pd(dy1, dy1));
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
        const __m256d dy0 = _mm256_sub_pd(vy, _mm256_loadu_pd(sy + k));
        const __m256d s0 = _mm256_add_pd(_mm256_mul_pd(dx0, dx0), _mm256_mul_pd(dy0, dy0));
        const __m256d in0 = _mm256_cmp_pd(s0, vr2, _CMP_LE_OQ);
        hit = _mm256_or_pd(hit, _mm256_cmp_pd(s0, zero, _CMP_EQ_OQ));
        const __m256d w0 = _mm256_and_pd(in0, _mm256_div_pd(one, _mm256_mul_pd(s0, s0)));
        wsum0 = _mm256_add_pd(wsum0, w0);
        wz0 = _mm256_fmadd_pd(w0, _mm256_loadu_pd(sz + k), wz0);
    }
    if (_mm256_movemask_pd(hit) != 0) {
        return FirstHit(x, y, sx, sy, sz, count);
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

bool UseAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return yes;
}

#endif

}  // namespace

void PanelUpdate(const double* lrow, const double* panel, int count, double* out) {
#ifdef CORVANE_HAVE_X86_DISPATCH
    if (UseAvx2()) {
        PanelUpdateAvx2(lrow, panel, count, out);
        return;
    }
#endif
    PanelUpdateScalar(lrow, panel, count, out);
}

double IdwPower4(double x, double y, const double* sx, const double* sy, const double* sz,
                 int count, double r2) {
#ifdef CORVANE_HAVE_X86_DISPATCH
    if (UseAvx2()) {
        return IdwAvx2(x, y, sx, sy, sz, count, r2);
    }
#endif
    return IdwScalar(x, y, sx, sy, sz, count, r2);
}

double WeightedDistanceSum(double x, double y, const double* sx, const double* sy, const double* w,
                           int count) {
#ifdef CORVANE_HAVE_X86_DISPATCH
    if (UseAvx2()) {
        return WeightedDistanceSumAvx2(x, y, sx, sy, w, count);
    }
#endif
    return WeightedDistanceSumScalar(x, y, sx, sy, w, count);
}

}  // namespace corvane::simd
