#pragma once

#include <memory>
#include <vector>

#include "contour/EdgeCrossing.h"

namespace corvane {

// One float per edge of a grid, kNoCrossing until set, kept in tiles of
// 16 x 16 edges that are made when an entry in them is first set: a level's
// lines touch a few tiles, so a large grid's table costs little memory and
// time, and never more than a full table.
class EdgeTable {
public:
    // An empty table of rows x cols edges; false when it cannot be had.
    bool Allocate(int rows, int cols);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

    float Get(int i, int j) const {
        const float* tile = tiles_[TileOf(i, j)];
        return tile != nullptr ? tile[EntryOf(i, j)] : kNoCrossing;
    }
    // Throws std::bad_alloc when a new tile cannot be had.
    void Set(int i, int j, float value);

private:
    static constexpr int kShift = 4;  // tiles of 2^4 x 2^4 edges
    static constexpr int kMask = (1 << kShift) - 1;
    static constexpr int kTileSize = 1 << (2 * kShift);
    static constexpr int kTilesPerBlock = 256;

    std::size_t TileOf(int i, int j) const {
        return static_cast<std::size_t>(i >> kShift) * static_cast<std::size_t>(tileCols_) +
               static_cast<std::size_t>(j >> kShift);
    }
    static int EntryOf(int i, int j) { return ((i & kMask) << kShift) | (j & kMask); }

    std::vector<float*> tiles_;
    std::vector<std::unique_ptr<float[]>> blocks_;  // the tiles' memory
    int usedInBlock_ = kTilesPerBlock;
    int tileCols_ = 0;
    int rows_ = 0;
    int cols_ = 0;
};

}  // namespace corvane
