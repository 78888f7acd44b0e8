#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace corvane {

// A row-pointer two-dimensional array: one block of row pointers and one
// contiguous block of rows x cols elements, row i starting at element
// i x cols. It owns both blocks; an empty array is "null".
template <typename T>
class Array2D {
public:
    Array2D() = default;
    Array2D(Array2D&&) noexcept = default;
    Array2D& operator=(Array2D&&) noexcept = default;

    explicit operator bool() const { return rowPtrs_ != nullptr; }
    T** get() const { return rowPtrs_.get(); }
    T* operator[](std::ptrdiff_t row) const { return rowPtrs_[row]; }
    T* data() const { return block_.get(); }
    int rows() const { return rows_; }
    int cols() const { return cols_; }

private:
    template <typename U>
    friend class C2DMemAllocator;

    std::unique_ptr<T[]> block_;
    std::unique_ptr<T*[]> rowPtrs_;
    int rows_ = 0;
    int cols_ = 0;
};

// The allocation interface of the grids and the tracer's tables. Allocation
// failure is a result, not an exception: the callers decide what to tell.
template <typename T>
class C2DMemAllocator {
public:
    // Leaves `array` unchanged and returns false when either block cannot be
    // had (or the size is negative or overflows).
    static bool AllocMemory2D(Array2D<T>& array, int rows, int cols) {
        if (rows < 0 || cols < 0) {
            return false;
        }
        const std::size_t r = static_cast<std::size_t>(rows);
        const std::size_t c = static_cast<std::size_t>(cols);
        if (c != 0 && r > static_cast<std::size_t>(-1) / sizeof(T) / c) {
            return false;
        }
        std::unique_ptr<T*[]> ptrs(new (std::nothrow) T*[r == 0 ? 1 : r]);
        if (!ptrs) {
            return false;
        }
        std::unique_ptr<T[]> block(new (std::nothrow) T[r * c == 0 ? 1 : r * c]);
        if (!block) {
            return false;
        }
        for (std::size_t i = 0; i < r; ++i) {
            ptrs[i] = block.get() + i * c;
        }
        array.block_ = std::move(block);
        array.rowPtrs_ = std::move(ptrs);
        array.rows_ = rows;
        array.cols_ = cols;
        return true;
    }

    static void FreeMemory2D(Array2D<T>& array) {
        array.block_.reset();
        array.rowPtrs_.reset();
        array.rows_ = 0;
        array.cols_ = 0;
    }
};

}  // namespace corvane
