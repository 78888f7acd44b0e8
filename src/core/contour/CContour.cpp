#include "contour/CContour.h"

#include <new>

#include "contour/CContourTracer.h"
#include "platform/Progress.h"

namespace corvane {

void CContour::GenerateDefaultLevels() {
    if (geoData_ == nullptr) {
        return;
    }
    const GridInfo& info = geoData_->GetInfo();
    if (!(info.zmax > info.zmin) && (info.rows < 1 || info.cols < 1)) {
        return;
    }
    for (float v : SteppedLevels(info.zmin, info.zmax, 100.0f)) {
        levels.AddValue(v);
    }
}

bool CContour::Generate(ProgressSink* progress, int threads) {
    const int n = levels.GetLevelCount();
    if (n < 1 || geoData_ == nullptr) {
        return true;
    }
    // The drawer's objects point into the old lines: they are rebuilt at the
    // next draw whatever happens below.
    objectsStale = 1;
    lines_.clear();
    CContourTracer tracer;
    tracer.SetGridInfo(geoData_->GetInfo());
    tracer.SetValues(geoData_->GetValues());
    tracer.SetThreads(threads);
    try {
        lines_.reserve(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            LevelCurveList list;
            tracer.SetCurveList(&list);
            if (!tracer.TraceLevel(levels.GetValue(k))) {
                return false;
            }
            lines_.push_back(std::move(list));
            if (progress != nullptr) {
                progress->SetProgress((k + 1) * 100 / n);
                if (progress->IsCancelled()) {
                    return false;
                }
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

CContourDrawer& CContour::EnsureDrawer() {
    if (!drawer_) {
        drawer_ = std::make_unique<CContourDrawer>(this);
    }
    return *drawer_;
}

void CContour::SetColorScheme(int scheme, int potential) {
    EnsureDrawer().colorTable.SetColorScheme(scheme, potential);
}

void CContour::Draw(ContourCanvas& canvas, const IntRect& rect) {
    CContourDrawer& d = EnsureDrawer();
    d.pickPoint = pickPoint;
    d.nearestPoint = nearestPoint;
    d.nearestDistance = nearestDistance;
    d.Draw(canvas, rect);
    nearestPoint = d.nearestPoint;
    nearestDistance = d.nearestDistance;
    nearestLevel = d.nearestLevel;
    objectsStale = 0;
}

}  // namespace corvane
