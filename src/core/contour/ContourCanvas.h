#pragma once

#include <cmath>

#include "contour/ColorRef.h"

namespace corvane {

struct IntPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    IntPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

// What the contour map draws on: a surface in the low-English mapping
// (logical units of 0.01 inch, y growing upwards). The desktop implements
// it with QPainter; the tests record the calls.
class ContourCanvas {
public:
    virtual ~ContourCanvas() = default;
    virtual IntRect DeviceToLogical(const IntRect& device) const = 0;
    // Selects a solid pen of width 1 in `color` until RestorePen.
    virtual void SetPen(COLORREF color) = 0;
    virtual void RestorePen() = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
};

// Device pixels to low-English units at the given resolution, rounded to the
// nearest unit; y changes sign.
inline IntRect LoEnglishFromDevice(const IntRect& d, int dpiX, int dpiY) {
    auto conv = [](int v, int dpi) {
        return static_cast<int>(std::lround(static_cast<double>(v) * 100.0 / dpi));
    };
    return IntRect{conv(d.left, dpiX), -conv(d.top, dpiY), conv(d.right, dpiX),
                   -conv(d.bottom, dpiY)};
}

}  // namespace corvane
