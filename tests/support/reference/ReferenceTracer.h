#pragma once

// Plain reference tracer, written cell by cell: every node is above or below
// the level (a node on the level counts as 0.001 higher), an edge between an
// upper and a lower node holds a crossing, and a line enters a cell through
// one side and leaves it through another side that holds an unused crossing.
// The borders are scanned for open lines first (row 0, column 0, the last
// row, the last column), then the interior column edges column by column for
// closed lines.

#include <vector>

#include "contour/ContourCurve.h"
#include "contour/GridInfo.h"

namespace corvane::reference {

class Tracer {
public:
    Tracer(const GridInfo& info, const std::vector<std::vector<float>>& h) : info_(info), h_(h) {}

    LevelCurveList Trace(float level) {
        LevelCurveList out;
        v_ = level;
        const int rows = info_.rows, cols = info_.cols;
        if (rows < 2 || cols < 2) {
            return out;
        }
        rowEdge_.assign(rows, std::vector<float>(cols - 1));
        colEdge_.assign(rows - 1, std::vector<float>(cols));
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols - 1; ++j) {
                rowEdge_[i][j] = Fraction(h_[i][j], h_[i][j + 1]);
            }
        }
        for (int i = 0; i < rows - 1; ++i) {
            for (int j = 0; j < cols; ++j) {
                colEdge_[i][j] = Fraction(h_[i][j], h_[i + 1][j]);
            }
        }
        // Each border edge and the cell it leads into.
        for (int j = 0; j < cols - 1; ++j) {
            Open(out, {true, 0, j}, 0, j, kBottom);
        }
        for (int i = 0; i < rows - 1; ++i) {
            Open(out, {false, i, 0}, i, 0, kLeft);
        }
        for (int j = 0; j < cols - 1; ++j) {
            Open(out, {true, rows - 1, j}, rows - 2, j, kTop);
        }
        for (int i = 0; i < rows - 1; ++i) {
            Open(out, {false, i, cols - 1}, i, cols - 2, kRight);
        }
        for (int j = 1; j < cols - 1; ++j) {
            for (int i = 0; i < rows - 1; ++i) {
                if (colEdge_[i][j] >= 0.0f) {
                    Closed(out, i, j);
                }
            }
        }
        return out;
    }

private:
    static constexpr float kNone = -2.0f;  // no crossing, or already passed
    enum Side { kBottom, kLeft, kTop, kRight };
    struct Edge {
        bool row;  // a row edge (i, j)-(i, j+1), else a column edge (i, j)-(i+1, j)
        int i, j;
        bool operator==(const Edge&) const = default;
    };

    bool Above(float h) const { return h >= v_; }
    float Fraction(float h0, float h1) const {
        if (Above(h0) == Above(h1)) {
            return kNone;
        }
        const double a = h0 == v_ ? h0 + 0.001 : h0;
        const double b = h1 == v_ ? h1 + 0.001 : h1;
        return static_cast<float>((v_ - a) / (b - a));
    }
    float& Stored(const Edge& e) { return e.row ? rowEdge_[e.i][e.j] : colEdge_[e.i][e.j]; }

    static Edge EdgeOf(int ci, int cj, Side s) {
        switch (s) {
            case kBottom:
                return {true, ci, cj};
            case kTop:
                return {true, ci + 1, cj};
            case kLeft:
                return {false, ci, cj};
            default:
                return {false, ci, cj + 1};
        }
    }
    static Side Opposite(Side s) { return static_cast<Side>((s + 2) % 4); }

    CurvePoint Coords(const Edge& e) {
        const float dx = (info_.xmax - info_.xmin) / static_cast<float>(info_.cols - 1);
        const float dy = (info_.ymax - info_.ymin) / static_cast<float>(info_.rows - 1);
        const float r = Stored(e);
        if (e.row) {
            return {(static_cast<float>(e.j) + r) * dx + info_.xmin,
                    static_cast<float>(e.i) * dy + info_.ymin};
        }
        return {static_cast<float>(e.j) * dx + info_.xmin,
                (static_cast<float>(e.i) + r) * dy + info_.ymin};
    }
    void Take(ContourCurve& c, const Edge& e) {
        c.push_back(Coords(e));
        Stored(e) = kNone;
    }

    // The side by which a line entering cell (ci, cj) through `in` leaves it:
    // of the two sides next to `in` (left before right, bottom before top),
    // the one that still holds a crossing, the smaller fraction when both
    // do, the first on a tie when the entry point lies in the first half of
    // its edge; else the side opposite `in` if it holds one. False: none.
    bool Exit(int ci, int cj, Side in, Side& out) {
        const bool vertical = in == kBottom || in == kTop;
        const Side first = vertical ? kLeft : kBottom;
        const Side second = vertical ? kRight : kTop;
        const float a = Stored(EdgeOf(ci, cj, first));
        const float b = Stored(EdgeOf(ci, cj, second));
        if (a >= 0.0f && b >= 0.0f) {
            if (a == b) {
                const Edge e = EdgeOf(ci, cj, in);
                const float h0 = h_[e.i][e.j];
                const float h1 = e.row ? h_[e.i][e.j + 1] : h_[e.i + 1][e.j];
                const float t = static_cast<float>((static_cast<double>(v_) - h0) /
                                                   (static_cast<double>(h1) - h0));
                out = t <= 0.5f ? first : second;
            } else {
                out = a < b ? first : second;
            }
            return true;
        }
        if (a >= 0.0f || b >= 0.0f) {
            out = a >= 0.0f ? first : second;
            return true;
        }
        out = Opposite(in);
        return Stored(EdgeOf(ci, cj, out)) >= 0.0f;
    }

    // Moves from cell (ci, cj) across side `s`; false when that is the border.
    bool Cross(int& ci, int& cj, Side s) const {
        const int ni = ci + (s == kTop) - (s == kBottom);
        const int nj = cj + (s == kRight) - (s == kLeft);
        if (ni < 0 || nj < 0 || ni > info_.rows - 2 || nj > info_.cols - 2) {
            return false;
        }
        ci = ni;
        cj = nj;
        return true;
    }

    void Open(LevelCurveList& out, const Edge& start, int ci, int cj, Side in) {
        if (Stored(start) < 0.0f) {
            return;
        }
        ContourCurve& c = out.emplace_back();
        Take(c, start);
        Side s;
        while (Exit(ci, cj, in, s)) {
            Take(c, EdgeOf(ci, cj, s));
            if (!Cross(ci, cj, s)) {
                return;
            }
            in = Opposite(s);
        }
    }

    void Closed(LevelCurveList& out, int i, int j) {
        ContourCurve& c = out.emplace_back();
        const Edge start{false, i, j};
        c.push_back(Coords(start));
        int ci = i, cj = j;
        Side in = kLeft;
        Side s;
        while (Exit(ci, cj, in, s)) {
            const Edge e = EdgeOf(ci, cj, s);
            Take(c, e);
            if (e == start || !Cross(ci, cj, s)) {
                break;
            }
            in = Opposite(s);
        }
        Stored(start) = kNone;
    }

    GridInfo info_;
    const std::vector<std::vector<float>>& h_;
    std::vector<std::vector<float>> rowEdge_, colEdge_;
    float v_ = 0;
};

}  // namespace corvane::reference
