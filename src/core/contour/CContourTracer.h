#pragma once

#include <cstdint>
#include <vector>

#include "contour/ContourCurve.h"
#include "contour/EdgeTable.h"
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

    // The values must not change while levels are traced: the tracer keeps
    // a summary of them. Setting them (or the grid) again renews it.
    void SetGridInfo(const GridInfo& info) {
        info_ = info;
        summaryRows_ = 0;
    }
    void SetValues(float** values) {
        values_ = values;
        summaryRows_ = 0;
    }
    void SetCurveList(LevelCurveList* list) { list_ = list; }
    // Threads for the crossing pass (0: all cores).
    void SetThreads(int threads) { threads_ = threads; }

    // Appends the lines of `level` to the curve list. A grid with fewer than
    // two rows or columns has no edges and gives no lines. False when the
    // crossing tables cannot be allocated or the grid has more than
    // kMaxImagePixels nodes (nothing is appended then).
    bool TraceLevel(float level);

private:
    int CrossingThreads() const;
    void Summarise();
    void ComputeEdgeCrossings();
    void TraceOpenLines();
    void TraceClosedLines();
    void TraceOneOpenLine(const CrossingPoint& start, const CrossingPoint& previous);
    void TraceOneClosedLine(int i, int j);
    bool FindNextPoint();
    void AcceptNextPoint(int i, int j, int isHorizontal);
    void ComputeCoordinates(CrossingPoint& p) const;
    float Entry(int i, int j, int isHorizontal) const {
        return isHorizontal ? xSide_.Get(i, j) : ySide_.Get(i, j);
    }
    void Pass(int i, int j, int isHorizontal) {
        (isHorizontal ? xSide_ : ySide_).Set(i, j, kNoCrossing);
    }
    bool OnBorder(const CrossingPoint& p) const;
    void StartCurve();

    CrossingPoint previous_;
    CrossingPoint current_;
    CrossingPoint next_;
    EdgeTable xSide_;
    EdgeTable ySide_;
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
    // Per crossing thread: the crossed edges it found for the current level.
    struct Crossing {
        int i;
        int j;
        float fraction;
    };
    std::vector<std::vector<Crossing>> threadXMarks_;
    std::vector<std::vector<Crossing>> threadYMarks_;
    // The least and greatest node of each stretch of kSummaryCols edges of
    // each row of edges (the nodes of row i and row i + 1), so that a level
    // skips the stretches it cannot cross.
    static constexpr int kSummaryCols = 64;
    std::vector<float> low_;
    std::vector<float> high_;
    int summaryRows_ = 0;
};

}  // namespace corvane
