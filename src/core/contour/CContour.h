#pragma once

#include <memory>
#include <vector>

#include "contour/CContourDrawer.h"
#include "contour/CContourValues.h"
#include "contour/CGeoData.h"
#include "contour/ContourCurve.h"

namespace corvane {

class ProgressSink;

inline constexpr char kContourAllocFailedText[] = "内存分配失败!";

// The potential contour map of a zone: its levels, the traced lines of every
// level over the measuring grid, and their drawing.
class CContour {
public:
    explicit CContour(const CGeoData* geoData = nullptr) : geoData_(geoData) {}
    CContour(const CContour&) = delete;
    CContour& operator=(const CContour&) = delete;

    void SetGeoData(const CGeoData* geoData) { geoData_ = geoData; }
    const CGeoData* GetGeoData() const { return geoData_; }

    int GetLevelCount() const { return levels.GetLevelCount(); }
    float GetLevel(int index) const { return levels.GetValue(index); }

    // Levels every 100 mV over the grid's z range, or its zmin alone.
    void GenerateDefaultLevels();
    // Traces every level. No levels: nothing changes. Progress goes to
    // `progress` after each level, and a cancel there stops after the level
    // being traced. False when memory ran out or the run was cancelled; the
    // levels traced so far stay.
    bool Generate(ProgressSink* progress = nullptr, int threads = 0);
    void SetColorScheme(int scheme, int potential);
    void Draw(ContourCanvas& canvas, const IntRect& rect);

    const std::vector<LevelCurveList>& Lines() const { return lines_; }
    CContourDrawer* Drawer() const { return drawer_.get(); }

    IntPoint pickPoint{-1, -1};
    IntPoint nearestPoint{-1, -1};
    int nearestDistance = -1;
    float nearestLevel = 0.0f;
    CContourValues levels;
    int objectsStale = 0;

private:
    CContourDrawer& EnsureDrawer();

    std::vector<LevelCurveList> lines_;
    std::unique_ptr<CContourDrawer> drawer_;
    const CGeoData* geoData_;
};

}  // namespace corvane
