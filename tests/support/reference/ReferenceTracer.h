#pragma once

// Plain reference tracer: the crossing tables filled edge by edge, the
// border scans, and the closed-line scan walking the whole column-edge table
// column by column, as the algorithm is written.

#include <vector>

#include "contour/ContourCurve.h"
#include "contour/GridInfo.h"

namespace corvane::reference {

class Tracer {
public:
    Tracer(const GridInfo& info, const std::vector<std::vector<float>>& h) : info_(info), h_(h) {}

    LevelCurveList Trace(float level) {
        LevelCurveList out;
        list_ = &out;
        v_ = level;
        const int rows = info_.rows, cols = info_.cols;
        if (rows < 2 || cols < 2) {
            return out;
        }
        budget_ =
            static_cast<long long>(rows) * (cols - 1) + static_cast<long long>(rows - 1) * cols + 2;
        xs_.assign(rows, std::vector<float>(cols - 1));
        ys_.assign(rows - 1, std::vector<float>(cols));
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols - 1; ++j) {
                xs_[i][j] = Crossing(h_[i][j], h_[i][j + 1]);
            }
        }
        for (int i = 0; i < rows - 1; ++i) {
            for (int j = 0; j < cols; ++j) {
                ys_[i][j] = Crossing(h_[i][j], h_[i + 1][j]);
            }
        }
        for (int j = 0; j < cols - 1; ++j) {
            if (Has(xs_[0][j])) {
                Open({0, j, 1}, {-1, j, 1});
            }
        }
        for (int i = 0; i < rows - 1; ++i) {
            if (Has(ys_[i][0])) {
                Open({i, 0, 0}, {i, -1, 0});
            }
        }
        for (int j = 0; j < cols - 1; ++j) {
            if (Has(xs_[rows - 1][j])) {
                Open({rows - 1, j, 1}, {rows - 1, j, 1});
            }
        }
        for (int i = 0; i < rows - 1; ++i) {
            if (Has(ys_[i][cols - 1])) {
                Open({i, cols - 1, 0}, {i, cols - 1, 0});
            }
        }
        for (int j = 1; j < cols - 1; ++j) {
            for (int i = 0; i < rows - 1; ++i) {
                if (Has(ys_[i][j])) {
                    Closed(i, j);
                }
            }
        }
        return out;
    }

private:
    struct P {
        int i, j, horiz;
    };

    float Crossing(float h0, float h1) const {
        if (h0 == h1) {
            return -2.0f;
        }
        const float p =
            static_cast<float>((static_cast<double>(v_) - h0) * (static_cast<double>(v_) - h1));
        if (p > 0) {
            return -2.0f;
        }
        double a = h0, b = h1;
        if (p == 0) {
            if (h0 == v_) {
                a = a + 0.001;
            } else {
                b = b + 0.001;
            }
        }
        return static_cast<float>((static_cast<double>(v_) - a) / (b - a));
    }
    static bool Has(float e) { return e != -2.0f && e >= 0.0f && e <= 1.0f; }
    float& E(int i, int j, int horiz) { return horiz ? xs_[i][j] : ys_[i][j]; }

    CurvePoint Coords(const P& p) {
        const float dx = (info_.xmax - info_.xmin) / static_cast<float>(info_.cols - 1);
        const float dy = (info_.ymax - info_.ymin) / static_cast<float>(info_.rows - 1);
        if (p.horiz) {
            return {(static_cast<float>(p.j) + xs_[p.i][p.j]) * dx + info_.xmin,
                    static_cast<float>(p.i) * dy + info_.ymin};
        }
        return {static_cast<float>(p.j) * dx + info_.xmin,
                (static_cast<float>(p.i) + ys_[p.i][p.j]) * dy + info_.ymin};
    }

    void Accept(int i, int j, int horiz) {
        if (i < 0 || i >= info_.rows || j < 0 || j >= info_.cols) {
            return;
        }
        next_ = {i, j, horiz};
        curve_->push_back(Coords(next_));
        E(i, j, horiz) = -2.0f;
    }

    bool Next() {
        const int i = cur_.i, j = cur_.j;
        float a, b, t;
        if (cur_.i > prev_.i) {
            if (i == info_.rows - 1)
                return false;
            a = ys_[i][j];
            b = ys_[i][j + 1];
            t = T(h_[i][j], h_[i][j + 1]);
            Choose(a, b, t, {i, j, 0}, {i, j + 1, 0}, {i + 1, j, 1});
        } else if (cur_.j > prev_.j) {
            if (j == info_.cols - 1)
                return false;
            a = xs_[i][j];
            b = xs_[i + 1][j];
            t = T(h_[i][j], h_[i + 1][j]);
            Choose(a, b, t, {i, j, 1}, {i + 1, j, 1}, {i, j + 1, 0});
        } else if (cur_.horiz) {
            if (i == 0)
                return false;
            a = ys_[i - 1][j];
            b = ys_[i - 1][j + 1];
            t = T(h_[i][j], h_[i][j + 1]);
            Choose(a, b, t, {i - 1, j, 0}, {i - 1, j + 1, 0}, {i - 1, j, 1});
        } else {
            if (j == 0)
                return false;
            a = xs_[i][j - 1];
            b = xs_[i + 1][j - 1];
            t = T(h_[i][j], h_[i + 1][j]);
            Choose(a, b, t, {i, j - 1, 1}, {i + 1, j - 1, 1}, {i, j - 1, 0});
        }
        return true;
    }
    float T(float h0, float h1) const {
        return static_cast<float>((static_cast<double>(v_) - h0) / (static_cast<double>(h1) - h0));
    }
    void Choose(float a, float b, float t, P pa, P pb, P po) {
        P pick;
        if (a < b) {
            pick = a > 0 ? pa : pb;
        } else if (a > b) {
            pick = b > 0 ? pb : pa;
        } else if (a < 0) {
            pick = po;
        } else {
            pick = t <= 0.5f ? pa : pb;
        }
        Accept(pick.i, pick.j, pick.horiz);
    }
    bool Border(const P& p) const {
        return p.horiz ? (p.i == 0 || p.i == info_.rows - 1) : (p.j == 0 || p.j == info_.cols - 1);
    }

    void Open(P start, P previous) {
        list_->emplace_back();
        curve_ = &list_->back();
        cur_ = start;
        curve_->push_back(Coords(cur_));
        E(cur_.i, cur_.j, cur_.horiz) = -2.0f;
        prev_ = previous;
        for (long long k = 0; k < budget_; ++k) {
            if (!Next())
                return;
            prev_ = cur_;
            cur_ = next_;
            if (Border(cur_))
                return;
        }
    }

    void Closed(int i, int j) {
        list_->emplace_back();
        curve_ = &list_->back();
        prev_ = {i, 0, 0};
        cur_ = {i, j, 0};
        curve_->push_back(Coords(cur_));
        for (long long k = 0; k < budget_; ++k) {
            if (!Next())
                break;
            prev_ = cur_;
            cur_ = next_;
            if (cur_.i == i && cur_.j == j && cur_.horiz == 0)
                break;
        }
        ys_[i][j] = -2.0f;
    }

    GridInfo info_;
    const std::vector<std::vector<float>>& h_;
    std::vector<std::vector<float>> xs_, ys_;
    float v_ = 0;
    P prev_{}, cur_{}, next_{};
    LevelCurveList* list_ = nullptr;
    ContourCurve* curve_ = nullptr;
    long long budget_ = 0;
};

}  // namespace corvane::reference
