#pragma once

#include <iosfwd>
#include <vector>

namespace corvane {

// A dense matrix of doubles, row-major in one block. Only square matrices
// are used (the Kriging system).
class Matrix {
public:
    Matrix() = default;
    virtual ~Matrix() = default;

    // Reallocates cols x rows elements, all 0.
    void Resize(int cols, int rows);

    // Throws MatrixException "Index out of bound : row %d, col %d".
    double& At(int row, int col);
    double At(int row, int col) const;

    // Unchecked row access for the kernels.
    double* Row(int row) { return data_.data() + static_cast<std::size_t>(row) * cols_; }
    const double* Row(int row) const {
        return data_.data() + static_cast<std::size_t>(row) * cols_;
    }

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

    // Diagnostic dump: "(row, col) : value" per element, values as integers.
    virtual void Dump(std::ostream& os) const;

private:
    void CheckIndex(int row, int col) const;

    std::vector<double> data_;
    int cols_ = 0;
    int rows_ = 0;
};

}  // namespace corvane
