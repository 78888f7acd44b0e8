#include "contour/EdgeTable.h"

#include <algorithm>
#include <new>

namespace corvane {

bool EdgeTable::Allocate(int rows, int cols) {
    tiles_.clear();
    blocks_.clear();
    usedInBlock_ = kTilesPerBlock;
    rows_ = cols_ = tileCols_ = 0;
    const int tileRows = (rows + kMask) >> kShift;
    const int tileCols = (cols + kMask) >> kShift;
    try {
        tiles_.assign(static_cast<std::size_t>(tileRows) * static_cast<std::size_t>(tileCols),
                      nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    rows_ = rows;
    cols_ = cols;
    tileCols_ = tileCols;
    return true;
}

void EdgeTable::Set(int i, int j, float value) {
    float*& tile = tiles_[TileOf(i, j)];
    if (tile == nullptr) {
        if (value == kNoCrossing) {
            return;
        }
        if (usedInBlock_ == kTilesPerBlock) {
            blocks_.emplace_back(new float[static_cast<std::size_t>(kTileSize) * kTilesPerBlock]);
            usedInBlock_ = 0;
        }
        tile = blocks_.back().get() + static_cast<std::size_t>(usedInBlock_++) * kTileSize;
        std::fill_n(tile, kTileSize, kNoCrossing);
    }
    tile[EntryOf(i, j)] = value;
}

}  // namespace corvane
