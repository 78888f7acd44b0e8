#include "contour/CContourTracer.h"

#include <algorithm>
#include <new>

#include "contour/EdgeCrossing.h"
#include "contour/ParallelFor.h"
#include "contour/SimdKernels.h"
#include "contour/SizeLimitException.h"

namespace corvane {

bool CContourTracer::TraceLevel(float level) {
    level_ = level;
    const int rows = info_.rows;
    const int cols = info_.cols;
    if (rows < 2 || cols < 2 || values_ == nullptr || list_ == nullptr) {
        return true;
    }
    // Grids from a project are bounded by kMaxGridNodes when loaded; the
    // tables themselves are bounded as images are.
    if (!ImageWithinLimit(cols, rows)) {
        return false;
    }
    // The tables are made at the first level and again when the grid size
    // changes; without them nothing can be traced.
    if (xSide_.Rows() != rows || xSide_.Cols() != cols - 1) {
        if (!xSide_.Allocate(rows, cols - 1) || !ySide_.Allocate(rows - 1, cols)) {
            xSide_ = EdgeTable();
            ySide_ = EdgeTable();
            return false;
        }
    }
    dx_ = (info_.xmax - info_.xmin) / static_cast<float>(cols - 1);
    dy_ = (info_.ymax - info_.ymin) / static_cast<float>(rows - 1);
    try {
        if (summaryRows_ != rows) {
            Summarise();
        }
        ComputeEdgeCrossings();
        TraceOpenLines();
        TraceClosedLines();
    } catch (const std::bad_alloc&) {
        // A table tile or a line could not be had: the tables start afresh.
        xSide_ = EdgeTable();
        ySide_ = EdgeTable();
        summaryRows_ = 0;
        return false;
    }
    // Every crossing is normally passed by a line and so cleared already;
    // whatever is left is cleared here, leaving the tables clean for the
    // next level.
    for (const auto& marks : threadXMarks_) {
        for (const Crossing& c : marks) {
            xSide_.Set(c.i, c.j, kNoCrossing);
        }
    }
    for (const auto& marks : threadYMarks_) {
        for (const Crossing& c : marks) {
            ySide_.Set(c.i, c.j, kNoCrossing);
        }
    }
    return true;
}

int CContourTracer::CrossingThreads() const {
    const long long nodes = static_cast<long long>(info_.rows) * info_.cols;
    return nodes < 65536 ? 1 : std::min(threads_ > 0 ? threads_ : DefaultThreadCount(), info_.rows);
}

// Row of edges i spans the nodes of rows i and i + 1 (row i alone for the
// last); its stretch s the node columns 64 s .. 64 s + 64.
void CContourTracer::Summarise() {
    const int rows = info_.rows;
    const int cols = info_.cols;
    const int stretches = (cols + kSummaryCols - 1) / kSummaryCols;
    low_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(stretches));
    high_.resize(low_.size());
    const int threads = CrossingThreads();
    RunOnThreads(threads, [&](int t) {
        const int begin = static_cast<int>(static_cast<long long>(rows) * t / threads);
        const int end = static_cast<int>(static_cast<long long>(rows) * (t + 1) / threads);
        for (int i = begin; i < end; ++i) {
            const float* r0 = values_[i];
            const float* r1 = values_[std::min(i + 1, rows - 1)];
            for (int s = 0; s < stretches; ++s) {
                const int first = s * kSummaryCols;
                const int last = std::min(first + kSummaryCols, cols - 1);
                const std::size_t k = static_cast<std::size_t>(i) * stretches + s;
                simd::NodeRange(r0 + first, r1 + first, last - first + 1, low_[k], high_[k]);
            }
        }
    });
    summaryRows_ = rows;
}

// A stretch whose nodes all lie below the level, or all on or above it (a
// node on the level counts as above), has no crossing and is skipped; the
// others take the exact rule edge by edge. Only the crossed edges are
// written into the tables, which are clean everywhere else.
void CContourTracer::ComputeEdgeCrossings() {
    const int rows = info_.rows;
    const int cols = info_.cols;
    const float v = level_;
    const int stretches = (cols + kSummaryCols - 1) / kSummaryCols;
    const int threads = CrossingThreads();
    threadStarts_.resize(static_cast<std::size_t>(threads));
    threadXMarks_.resize(static_cast<std::size_t>(threads));
    threadYMarks_.resize(static_cast<std::size_t>(threads));
    RunOnThreads(threads, [&](int t) {
        const int begin = static_cast<int>(static_cast<long long>(rows) * t / threads);
        const int end = static_cast<int>(static_cast<long long>(rows) * (t + 1) / threads);
        std::vector<std::int64_t>& starts = threadStarts_[static_cast<std::size_t>(t)];
        std::vector<Crossing>& xMarks = threadXMarks_[static_cast<std::size_t>(t)];
        std::vector<Crossing>& yMarks = threadYMarks_[static_cast<std::size_t>(t)];
        starts.clear();
        xMarks.clear();
        yMarks.clear();
        std::vector<float> line(static_cast<std::size_t>(cols));
        std::vector<int> found;
        const auto mayCross = [&](const float* low, const float* high, int s) {
            return low[s] < v && high[s] >= v;
        };
        for (int i = begin; i < end; ++i) {
            const float* h = values_[i];
            const float* low = &low_[static_cast<std::size_t>(i) * stretches];
            const float* high = &high_[static_cast<std::size_t>(i) * stretches];
            for (int s = 0; s < stretches;) {
                if (!mayCross(low, high, s)) {
                    ++s;
                    continue;
                }
                int e = s + 1;
                while (e < stretches && mayCross(low, high, e)) {
                    ++e;
                }
                const int j0 = s * kSummaryCols;
                const int j1 = std::min(e * kSummaryCols, cols);
                s = e;
                found.clear();
                const int xEnd = std::min(j1, cols - 1);
                simd::EdgeCrossingRow(h + j0, h + j0 + 1, v, line.data(), xEnd - j0, &found);
                for (const int k : found) {
                    xMarks.push_back({i, j0 + k, line[static_cast<std::size_t>(k)]});
                }
                if (i == rows - 1) {
                    continue;
                }
                found.clear();
                simd::EdgeCrossingRow(h + j0, values_[i + 1] + j0, v, line.data(), j1 - j0, &found);
                for (const int k : found) {
                    const int j = j0 + k;
                    yMarks.push_back({i, j, line[static_cast<std::size_t>(k)]});
                    if (j >= 1 && j <= cols - 2) {
                        starts.push_back(static_cast<std::int64_t>(j) * rows + i);
                    }
                }
            }
        }
    });
    // The tables take their tiles on this thread.
    for (const auto& marks : threadXMarks_) {
        for (const Crossing& c : marks) {
            xSide_.Set(c.i, c.j, c.fraction);
        }
    }
    for (const auto& marks : threadYMarks_) {
        for (const Crossing& c : marks) {
            ySide_.Set(c.i, c.j, c.fraction);
        }
    }
    closedStarts_.clear();
    for (const auto& s : threadStarts_) {
        closedStarts_.insert(closedStarts_.end(), s.begin(), s.end());
    }
    std::sort(closedStarts_.begin(), closedStarts_.end());
}

void CContourTracer::ComputeCoordinates(CrossingPoint& p) const {
    const float e = Entry(p.i, p.j, p.isHorizontal);
    if (p.isHorizontal) {
        p.x = (static_cast<float>(p.j) + e) * dx_ + info_.xmin;
        p.y = static_cast<float>(p.i) * dy_ + info_.ymin;
    } else {
        p.x = static_cast<float>(p.j) * dx_ + info_.xmin;
        p.y = (static_cast<float>(p.i) + e) * dy_ + info_.ymin;
    }
}

bool CContourTracer::OnBorder(const CrossingPoint& p) const {
    if (p.isHorizontal) {
        return p.i == 0 || p.i == info_.rows - 1;
    }
    return p.j == 0 || p.j == info_.cols - 1;
}

void CContourTracer::AcceptNextPoint(int i, int j, int isHorizontal) {
    next_ = CrossingPoint{i, j, isHorizontal, 0.0f, 0.0f};
    ComputeCoordinates(next_);
    curve_->push_back(CurvePoint{next_.x, next_.y});
    Pass(i, j, isHorizontal);
}

bool CContourTracer::FindNextPoint() {
    const int i = current_.i;
    const int j = current_.j;
    const int rows = info_.rows;
    const int cols = info_.cols;
    // Side edges A and B and the opposite edge O of the entered cell, and the
    // two nodes of the entry edge for the tie rule.
    int ai, aj, aH, bi, bj, bH, oi, oj, oH;
    float h0, h1;
    if (current_.i > previous_.i) {  // up, into cell (i, j)
        if (i == rows - 1) {
            return false;
        }
        ai = i, aj = j, aH = 0;
        bi = i, bj = j + 1, bH = 0;
        oi = i + 1, oj = j, oH = 1;
        h0 = values_[i][j], h1 = values_[i][j + 1];
    } else if (current_.j > previous_.j) {  // right, into cell (i, j)
        if (j == cols - 1) {
            return false;
        }
        ai = i, aj = j, aH = 1;
        bi = i + 1, bj = j, bH = 1;
        oi = i, oj = j + 1, oH = 0;
        h0 = values_[i][j], h1 = values_[i + 1][j];
    } else if (current_.isHorizontal) {  // down, into cell (i - 1, j)
        if (i == 0) {
            return false;
        }
        ai = i - 1, aj = j, aH = 0;
        bi = i - 1, bj = j + 1, bH = 0;
        oi = i - 1, oj = j, oH = 1;
        h0 = values_[i][j], h1 = values_[i][j + 1];
    } else {  // left, into cell (i, j - 1)
        if (j == 0) {
            return false;
        }
        ai = i, aj = j - 1, aH = 1;
        bi = i + 1, bj = j - 1, bH = 1;
        oi = i, oj = j - 1, oH = 0;
        h0 = values_[i][j], h1 = values_[i + 1][j];
    }
    // The walk only steps onto an edge that the level crosses and no line
    // has passed. Entering a cell through a crossing leaves an odd number of
    // such edges in it, so a line only ends on the border or where it began.
    const float a = Entry(ai, aj, aH);
    const float b = Entry(bi, bj, bH);
    const bool hasA = EdgeHasCrossing(a);
    const bool hasB = EdgeHasCrossing(b);
    bool takeA;
    if (hasA && hasB) {
        // A saddle: the side crossed nearer to the entry edge wins; a tie goes
        // to the side of the entry point's half of the edge.
        if (a != b) {
            takeA = a < b;
        } else {
            const float t = static_cast<float>((static_cast<double>(level_) - h0) /
                                               (static_cast<double>(h1) - h0));
            takeA = t <= 0.5f;
        }
    } else if (hasA || hasB) {
        takeA = hasA;
    } else if (EdgeHasCrossing(Entry(oi, oj, oH))) {
        AcceptNextPoint(oi, oj, oH);
        return true;
    } else {
        return false;
    }
    if (takeA) {
        AcceptNextPoint(ai, aj, aH);
    } else {
        AcceptNextPoint(bi, bj, bH);
    }
    return true;
}

void CContourTracer::StartCurve() {
    list_->emplace_back();
    curve_ = &list_->back();
}

void CContourTracer::TraceOneOpenLine(const CrossingPoint& start, const CrossingPoint& previous) {
    StartCurve();
    current_ = start;
    ComputeCoordinates(current_);
    curve_->push_back(CurvePoint{current_.x, current_.y});
    Pass(current_.i, current_.j, current_.isHorizontal);
    previous_ = previous;
    while (FindNextPoint()) {
        previous_ = current_;
        current_ = next_;
        if (OnBorder(current_)) {
            return;
        }
    }
}

void CContourTracer::TraceOpenLines() {
    const int rows = info_.rows;
    const int cols = info_.cols;
    for (int j = 0; j < cols - 1; ++j) {
        if (EdgeHasCrossing(xSide_.Get(0, j))) {
            TraceOneOpenLine({0, j, 1, 0, 0}, {-1, j, 1, 0, 0});
        }
    }
    for (int i = 0; i < rows - 1; ++i) {
        if (EdgeHasCrossing(ySide_.Get(i, 0))) {
            TraceOneOpenLine({i, 0, 0, 0, 0}, {i, -1, 0, 0, 0});
        }
    }
    for (int j = 0; j < cols - 1; ++j) {
        if (EdgeHasCrossing(xSide_.Get(rows - 1, j))) {
            const CrossingPoint start{rows - 1, j, 1, 0, 0};
            TraceOneOpenLine(start, start);
        }
    }
    for (int i = 0; i < rows - 1; ++i) {
        if (EdgeHasCrossing(ySide_.Get(i, cols - 1))) {
            const CrossingPoint start{i, cols - 1, 0, 0, 0};
            TraceOneOpenLine(start, start);
        }
    }
}

void CContourTracer::TraceOneClosedLine(int i, int j) {
    StartCurve();
    previous_ = CrossingPoint{i, 0, 0, 0, 0};
    current_ = CrossingPoint{i, j, 0, 0, 0};
    ComputeCoordinates(current_);
    curve_->push_back(CurvePoint{current_.x, current_.y});
    while (FindNextPoint()) {
        previous_ = current_;
        current_ = next_;
        if (current_.i == i && current_.j == j && current_.isHorizontal == 0) {
            break;
        }
    }
    ySide_.Set(i, j, kNoCrossing);
}

void CContourTracer::TraceClosedLines() {
    const int rows = info_.rows;
    for (const std::int64_t key : closedStarts_) {
        const int j = static_cast<int>(key / rows);
        const int i = static_cast<int>(key % rows);
        if (EdgeHasCrossing(ySide_.Get(i, j))) {
            TraceOneClosedLine(i, j);
        }
    }
}

}  // namespace corvane
