#include "contour/CContourDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "contour/CContour.h"

namespace corvane {

CContourDrawer::CContourDrawer(CContour* owner) : owner_(owner) {
    if (owner_ != nullptr && owner_->GetGeoData() != nullptr) {
        const GridInfo& info = owner_->GetGeoData()->GetInfo();
        colorTable.SetRange(info.zmin, info.zmax);
    }
}

void CContourDrawer::Draw(ContourCanvas& canvas, const IntRect& rect) {
    if (owner_->objectsStale) {
        CreateContourObjs();
    }
    ComputeTransform(canvas, rect);
    // The objects test transformed points, which are logical units, against
    // the rectangle's size: it is kept in the same units (in device pixels a
    // screen's 96 dpi would cut the last 4 % of the map off every line).
    const IntRect logical = canvas.DeviceToLogical(rect);
    clipRect = {logical.left, std::min(logical.top, logical.bottom), logical.right,
                std::max(logical.top, logical.bottom)};
    DrawObjs(canvas);
}

void CContourDrawer::CreateContourObjs() {
    objs_.clear();
    const auto& lines = owner_->Lines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const float level = owner_->GetLevel(static_cast<int>(k));
        for (const ContourCurve& curve : lines[k]) {
            objs_.push_back(std::make_unique<CContourObj>(&curve, level));
        }
    }
}

void CContourDrawer::ComputeTransform(ContourCanvas& canvas, const IntRect& rect) {
    const IntRect logical = canvas.DeviceToLogical(rect);
    const float w = static_cast<float>(logical.Width());
    const float h = static_cast<float>(std::abs(logical.Height()));
    GridInfo info;
    if (owner_->GetGeoData() != nullptr) {
        info = owner_->GetGeoData()->GetInfo();
    }
    const float left = info.xmin, top = info.ymax, right = info.xmax, bottom = info.ymin;
    scaleX = (right - left) / w;
    scaleY = (top - bottom) / h;
    // A map without width or height (or an empty rectangle) is drawn
    // unscaled in that direction rather than divided by zero.
    if (!(std::isfinite(scaleX) && scaleX > 0.0f)) {
        scaleX = 1.0f;
    }
    if (!(std::isfinite(scaleY) && scaleY > 0.0f)) {
        scaleY = 1.0f;
    }
    ratio = scaleX > scaleY ? scaleX : scaleY;
    const float cx = (left / scaleX + right / scaleX) / 2.0f;
    const float cy = (top / scaleY + bottom / scaleY) / 2.0f;
    const IntPoint centre = logical.CenterPoint();
    Movex = static_cast<float>(centre.x) - cx;
    Movey = static_cast<float>(centre.y) - cy;
}

void CContourDrawer::DrawObjs(ContourCanvas& canvas) {
    for (const auto& obj : objs_) {
        obj->pickPoint = pickPoint;
        obj->nearestPoint = nearestPoint;
        obj->nearestDistance = nearestDistance;
        obj->nearestLevel = nearestLevel;
        obj->clipRect = clipRect;
        obj->Draw(canvas, colorTable, scaleX, scaleY, Movex, Movey);
        nearestPoint = obj->nearestPoint;
        nearestDistance = obj->nearestDistance;
        nearestLevel = obj->nearestLevel;
    }
}

}  // namespace corvane
