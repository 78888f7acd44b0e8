#include "contour/CContourObj.h"

#include <cmath>
#include <cstdlib>

namespace corvane {

int TruncToInt(double v) {
    if (!(v == v)) {
        return 0;
    }
    constexpr double kLimit = 1073741824.0;  // keeps squared distances in range
    if (v > kLimit) {
        return static_cast<int>(kLimit);
    }
    if (v < -kLimit) {
        return -static_cast<int>(kLimit);
    }
    return static_cast<int>(v);
}

void CContourObj::Draw(ContourCanvas& canvas, const CColorLookUpTable& colorTable, float scaleX,
                       float scaleY, float moveX, float moveY) {
    color = colorTable.GetColor(level);
    if (curve == nullptr || curve->empty()) {
        return;
    }
    canvas.SetPen(color);
    auto transform = [&](const CurvePoint& p) {
        return IntPoint{TruncToInt(p.x / scaleX + moveX), TruncToInt(p.y / scaleY + moveY)};
    };
    IntPoint prev = transform(curve->front());
    canvas.MoveTo(prev.x, prev.y);
    const int w = clipRect.Width();
    const int h = clipRect.Height();
    for (std::size_t k = 1; k < curve->size(); ++k) {
        const IntPoint q = transform((*curve)[k]);
        if (std::abs(q.x) <= w && std::abs(q.y) <= h) {
            canvas.LineTo(q.x, q.y);
            UpdateNearest(prev, q);
            prev = q;
        }
    }
    canvas.RestorePen();
}

void CContourObj::UpdateNearest(IntPoint p1, IntPoint p2) {
    const IntPoint r = pickPoint;
    if (r.x < 0) {
        return;
    }
    auto sq = [](long long a, long long b) { return a * a + b * b; };
    const long long d1 = sq(p1.x - r.x, p1.y - r.y);
    const long long d2 = sq(p2.x - r.x, p2.y - r.y);
    const long long len = sq(p1.x - p2.x, p1.y - p2.y);
    IntPoint candidate;
    int distance;
    if (std::llabs(d1 - d2) < len) {
        if (p1.x == p2.x) {
            candidate = {p1.x, r.y};
            distance = TruncToInt(std::sqrt(static_cast<double>(sq(p1.x - r.x, 0))));
        } else if (p1.y == p2.y) {
            candidate = {r.x, p1.y};
            distance = TruncToInt(std::sqrt(static_cast<double>(sq(0, p1.y - r.y))));
        } else {
            const float ex = static_cast<float>(p2.x - p1.x);
            const float ey = static_cast<float>(p2.y - p1.y);
            const float t =
                (static_cast<float>(r.x - p1.x) * ex + static_cast<float>(r.y - p1.y) * ey) /
                static_cast<float>(len);
            const float fx = static_cast<float>(p1.x) + t * ex;
            const float fy = static_cast<float>(p1.y) + t * ey;
            candidate = {TruncToInt(fx), TruncToInt(fy)};
            const float ddx = fx - static_cast<float>(r.x);
            const float ddy = fy - static_cast<float>(r.y);
            distance = TruncToInt(std::sqrt(ddx * ddx + ddy * ddy));
        }
    } else {
        const int s1 = TruncToInt(std::sqrt(static_cast<double>(d1)));
        const int s2 = TruncToInt(std::sqrt(static_cast<double>(d2)));
        distance = s1 < s2 ? s1 : s2;
        candidate = s2 < s1 ? p2 : p1;
    }
    if (nearestDistance < 0 || distance <= nearestDistance) {
        nearestPoint = candidate;
        nearestDistance = distance;
        nearestLevel = level;
    }
}

}  // namespace corvane
