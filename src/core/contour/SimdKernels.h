#pragma once

#include <vector>

namespace corvane::simd {

// The widest instruction set the kernels may use; they pick the best the
// processor has up to this limit. Tests lower it to check every path.
enum class Isa { Scalar = 0, Avx2 = 1, Best = 2 };
void LimitInstructionSet(Isa limit);

// c -= a b for row-major matrices: c is m x n, a is m x k, b is k x n, with
// row strides lda, ldb and ldc.
void SubtractProduct(int m, int n, int k, const double* a, int lda, const double* b, int ldb,
                     double* c, int ldc);

// y[j] -= a x[j] for j < count.
void SubtractScaled(double* y, const double* x, double a, int count);

// Inverse-distance weighting (power 4) at (x, y) over the candidates
// (sx, sz), with dy2[k] = (y - sy[k])^2 computed by the caller for the row;
// `count` a multiple of 8 (padding far away). A candidate at squared
// distance dx^2 + dy2 <= r2 counts; one at distance 0 returns the first such
// candidate's z. `mayHit` false promises that no candidate lies exactly at
// the node (no dy2 is 0), which skips that test.
double IdwPower4(double x, const double* sx, const double* dy2, const double* sz, int count,
                 double r2, bool mayHit);

// sum over k < count of w[k] * sqrt((x - sx[k])^2 + (y - sy[k])^2), `count` a
// multiple of 8 (padding with w = 0).
double WeightedDistanceSum(double x, double y, const double* sx, const double* sy, const double* w,
                           int count);

// The least and greatest of a[0..count) and b[0..count), count >= 1; -inf
// and +inf when any of them is a NaN.
void NodeRange(const float* a, const float* b, int count, float& low, float& high);

// out[j] = EdgeCrossing(a[j], b[j], level) for j < count; every j whose
// entry has a crossing is appended to `crossings` when it is not null.
// Edges with both nodes clearly on one side of the level are settled eight
// at a time; the others take the exact rule.
void EdgeCrossingRow(const float* a, const float* b, float level, float* out, int count,
                     std::vector<int>* crossings);

}  // namespace corvane::simd
