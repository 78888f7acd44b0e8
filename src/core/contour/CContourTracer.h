#pragma once

#include <cstdint>
#include <vector>

#include "contour/C2DMemAllocator.h"
#include "contour/ContourCurve.h"
#include "contour/GridInfo.h"

namespace corvane {

struct CrossingPoint {
    int i = 0;
    int j = 0;
    int isHorizontal = 0;  // 1: a row edge (xSide), 0: a column edge (ySide)
    float x = 0.0f;
    float y = 0.0f;
};

// Traces the isolines of one level over a measuring grid: open lines from
// border to border, then closed lines inside, walking from edge crossing to
// edge crossing through the cells. A node equal to the level counts as
// slightly higher (kLevelRaise), so every vertex lies strictly inside an edge
// whose two nodes lie on either side of the level, at the linear
// interpolation between them.
class CContourTracer {
public:
    CContourTracer() = default;
    CContourTracer(const CContourTracer&) = delete;
    CContourTracer& operator=(const CContourTracer&) = delete;

    void SetGridInfo(const GridInfo& info) { info_ = info; }
    void SetValues(float** values) { values_ = values; }
    void SetCurveList(LevelCurveList* list) { list_ = list; }
    // Threads for the crossing pass (0: all cores).
    void SetThreads(int threads) { threads_ = threads; }

    // Appends the lines of `level` to the curve list. A grid with fewer than
    // two rows or columns has no edges and gives no lines. False when the
    // crossing tables cannot be allocated or the grid has more than
    // kMaxGridNodes nodes (nothing is appended then).
    bool TraceLevel(float level);

    // The crossing tables as the last level left them (for tests).
    const Array2D<float>& XSide() const { return xSide_; }
    const Array2D<float>& YSide() const { return ySide_; }

private:
    void ComputeEdgeCrossings();
    void TraceOpenLines();
    void TraceClosedLines();
    void TraceOneOpenLine(const CrossingPoint& start, const CrossingPoint& previous);
    void TraceOneClosedLine(int i, int j);
    bool FindNextPoint();
    void AcceptNextPoint(int i, int j, int isHorizontal);
    void ComputeCoordinates(CrossingPoint& p) const;
    float& Entry(int i, int j, int isHorizontal) const {
        return isHorizontal ? xSide_[i][j] : ySide_[i][j];
    }
    bool OnBorder(const CrossingPoint& p) const;
    void StartCurve();

    CrossingPoint previous_;
    CrossingPoint current_;
    CrossingPoint next_;
    Array2D<float> xSide_;
    Array2D<float> ySide_;
    GridInfo info_;
    float** values_ = nullptr;
    float level_ = 0.0f;
    LevelCurveList* list_ = nullptr;
    ContourCurve* curve_ = nullptr;
    int threads_ = 0;
    float dx_ = 0.0f;
    float dy_ = 0.0f;
    // Interior column edges that had a crossing after the crossing pass,
    // ordered as the closed-line scan visits them (column, then row).
    std::vector<std::int64_t> closedStarts_;
    std::vector<std::vector<std::int64_t>> threadStarts_;
    std::vector<std::vector<int>> threadCols_;
};

}  // namespace corvane
