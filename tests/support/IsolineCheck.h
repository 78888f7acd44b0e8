#pragma once

// Checks traced isolines against the grid they were traced on, written from
// the geometry alone (not from the tracer's walk). Vertices are given in
// node-index space: (c, r) lies at column c and row r of `h` (row 0 = h[0]).

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace corvane::testing {

using Vertex = std::pair<double, double>;  // (column, row)

namespace isoline_detail {

struct Edge {
    bool row;  // (i, j)-(i, j+1), else (i, j)-(i+1, j)
    int i, j;
};

// The edges on which `p` lies where the level crosses: the two nodes lie on
// either side of it (a node equal to the level counting as 0.001 higher) and
// `p` is within `tol` of the linear interpolation between them.
inline std::vector<Edge> CrossingEdgesAt(const std::vector<std::vector<float>>& h, float level,
                                         const Vertex& p, double tol) {
    const int rows = static_cast<int>(h.size());
    const int cols = static_cast<int>(h[0].size());
    auto raised = [&](float v) { return v == level ? static_cast<double>(v) + 0.001 : v; };
    auto brackets = [&](float h0, float h1, double along) {
        const double a = raised(h0), b = raised(h1);
        if ((a > level) == (b > level)) {
            return false;
        }
        return std::fabs((level - a) / (b - a) - along) <= tol;
    };
    std::vector<Edge> found;
    const auto [c, r] = p;
    const int ri = static_cast<int>(std::lround(r));
    if (std::fabs(r - ri) <= tol && ri >= 0 && ri < rows) {
        for (int j = static_cast<int>(std::floor(c)) - 1; j <= static_cast<int>(std::floor(c));
             ++j) {
            if (j >= 0 && j < cols - 1 && brackets(h[ri][j], h[ri][j + 1], c - j)) {
                found.push_back({true, ri, j});
            }
        }
    }
    const int cj = static_cast<int>(std::lround(c));
    if (std::fabs(c - cj) <= tol && cj >= 0 && cj < cols) {
        for (int i = static_cast<int>(std::floor(r)) - 1; i <= static_cast<int>(std::floor(r));
             ++i) {
            if (i >= 0 && i < rows - 1 && brackets(h[i][cj], h[i + 1][cj], r - i)) {
                found.push_back({false, i, cj});
            }
        }
    }
    return found;
}

// Whether two different edges are sides of one cell.
inline bool ShareACell(const Edge& a, const Edge& b) {
    auto cells = [](const Edge& e) {
        return e.row ? std::vector<std::pair<int, int>>{{e.i - 1, e.j}, {e.i, e.j}}
                     : std::vector<std::pair<int, int>>{{e.i, e.j - 1}, {e.i, e.j}};
    };
    if (a.row == b.row && a.i == b.i && a.j == b.j) {
        return false;
    }
    for (const auto& x : cells(a)) {
        for (const auto& y : cells(b)) {
            if (x == y) {
                return true;
            }
        }
    }
    return false;
}

inline bool OnBorder(const Edge& e, int rows, int cols) {
    return e.row ? (e.i == 0 || e.i == rows - 1) : (e.j == 0 || e.j == cols - 1);
}

}  // namespace isoline_detail

// "" when the line is sound: every vertex lies on an edge that the level
// crosses, at the linear interpolation position within `tol` of a cell; each
// segment joins two sides of one cell; and the line either ends on its first
// vertex or runs from the border to the border. Otherwise the first fault.
inline std::string CheckIsoline(const std::vector<std::vector<float>>& h, float level,
                                const std::vector<Vertex>& line, double tol = 1e-4) {
    using namespace isoline_detail;
    const int rows = static_cast<int>(h.size());
    const int cols = static_cast<int>(h[0].size());
    std::ostringstream why;
    if (line.size() < 2) {
        return "a line of fewer than two vertices";
    }
    std::vector<std::vector<Edge>> edges;
    for (std::size_t k = 0; k < line.size(); ++k) {
        edges.push_back(CrossingEdgesAt(h, level, line[k], tol));
        if (edges.back().empty()) {
            why << "vertex " << k << " at column " << line[k].first << ", row " << line[k].second
                << " lies on no edge crossed by " << level;
            return why.str();
        }
    }
    for (std::size_t k = 1; k < line.size(); ++k) {
        bool joined = false;
        for (const Edge& a : edges[k - 1]) {
            for (const Edge& b : edges[k]) {
                joined = joined || ShareACell(a, b);
            }
        }
        if (!joined) {
            why << "segment " << k - 1 << "-" << k << " leaves its cell (column "
                << line[k - 1].first << ", row " << line[k - 1].second << " to column "
                << line[k].first << ", row " << line[k].second << ")";
            return why.str();
        }
    }
    const bool closed = line.front() == line.back();
    auto border = [&](const std::vector<Edge>& es) {
        for (const Edge& e : es) {
            if (OnBorder(e, rows, cols)) {
                return true;
            }
        }
        return false;
    };
    if (!closed && !(border(edges.front()) && border(edges.back()))) {
        return "an open line that does not run from the border to the border";
    }
    return "";
}

}  // namespace corvane::testing
