#pragma once

#include <QColor>
#include <QRgb>

#include "contour/ColorRef.h"

namespace render {

// A stored chart colour (0x00BBGGRR) as Qt wants it.
inline QColor ToQColor(corvane::COLORREF c) {
    return QColor(corvane::RedOf(c), corvane::GreenOf(c), corvane::BlueOf(c));
}
// The same as an opaque 0xAARRGGBB pixel, for filling QImage scan lines.
inline QRgb ToQRgb(corvane::COLORREF c) {
    return qRgb(corvane::RedOf(c), corvane::GreenOf(c), corvane::BlueOf(c));
}

}  // namespace render
