#include "contour/Matrix.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "contour/MatrixException.h"

namespace corvane {

void Matrix::Resize(int cols, int rows) {
    if (cols < 0 || rows < 0) {
        throw MatrixException("Index out of bound : row " + std::to_string(rows) + ", col " +
                              std::to_string(cols));
    }
    data_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0.0);
    cols_ = cols;
    rows_ = rows;
}

void Matrix::CheckIndex(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "Index out of bound : row %d, col %d", row, col);
        throw MatrixException(buf);
    }
}

double& Matrix::At(int row, int col) {
    CheckIndex(row, col);
    return Row(row)[col];
}

double Matrix::At(int row, int col) const {
    CheckIndex(row, col);
    return Row(row)[col];
}

void Matrix::Dump(std::ostream& os) const {
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            os << "(" << r << ", " << c << ") : " << static_cast<int>(Row(r)[c]) << "\n";
        }
    }
}

}  // namespace corvane
