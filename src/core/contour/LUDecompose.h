#pragma once

#include <vector>

#include "contour/Matrix.h"

namespace corvane {

class ProgressSink;

// Below this a row is singular (NumericException) and a pivot is replaced.
inline constexpr double kLuTiny = 1.5e-16;

// Crout's decomposition with implicit scaled partial pivoting, in place: the
// unit lower triangle below the diagonal, the upper triangle on and above
// it. `permutation`[j] is the row swapped with row j at column j; `parity`
// is +1 or -1. Throws NumericException when a row's greatest magnitude is
// below kLuTiny. The work goes in blocks of columns; after each, the share of
// the work done goes to `progress` (0..100), and a cancel there stops the
// decomposition and returns false, leaving `a` half decomposed.
bool LUDecompose(Matrix& a, std::vector<int>& permutation, int& parity,
                 ProgressSink* progress = nullptr);

// Solves a x = b with a decomposed by LUDecompose; b becomes x.
void LUBackSubstitute(const Matrix& a, const std::vector<int>& permutation, std::vector<double>& b);

}  // namespace corvane
