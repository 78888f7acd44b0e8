#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/PointRecord.h"
#include "document/ZoneGrid.h"
#include "text/FixedText.h"

namespace corvane {

// Derived statistics of a zone; recomputed by ComputeZoneStats, never stored.
struct ZoneStats {
    static constexpr int kMaxClasses = 10;

    std::int32_t maxPotential = 0;
    std::int32_t minPotential = 0;
    std::int32_t meanPotential = 0;
    // Points per class of the criteria of the zone's test type: class 0 lies
    // beyond the first (largest) threshold, class `classes` - 1 within the
    // last one. `classes` is the criteria's level count + 1, or 0 when the
    // criteria are unusable and nothing was counted.
    std::int32_t classes = 0;
    std::array<std::int32_t, kMaxClasses> classCount{};

    friend bool operator==(const ZoneStats&, const ZoneStats&) = default;
};

enum TestType : std::int32_t { kPotentialTest = 0, kGradientTest = 1 };

// One measuring zone (测区). The counts of points, contour levels and
// segment bounds are the sizes of their arrays.
struct ZoneRecord {
    static constexpr int kDefaultScheme = 6;

    std::int32_t testType = kPotentialTest;  // 0 potential test, any other value gradient test
    FixedText<32> zoneName;
    FixedText<32> zoneDesc;
    std::int32_t ticked = 0;  // only the low byte is stored
    std::int32_t spacingX = 20;
    std::int32_t spacingY = 20;
    std::int32_t rangeHigh = -50;
    std::int32_t rangeLow = -400;
    std::int32_t temperature = 20;
    std::int32_t currentPoint = -1;  // selected point, not stored
    std::vector<PointRecord> points;
    ZoneGrid grid1;  // stored raster of the zone colour spectrum
    ZoneGrid grid2;  // stored raster of the simulated colour spectrum
    std::int32_t schemeData = kDefaultScheme;
    std::int32_t schemeContour = kDefaultScheme;
    std::vector<float> contourLevels;
    std::int32_t schemeZone = kDefaultScheme;
    std::vector<float> segments;
    std::int32_t modeZone = 0;
    std::int32_t schemeSimulated = kDefaultScheme;
    std::int32_t modeSimulated = 0;
    ZoneStats stats;

    bool IsPotentialTest() const { return testType == kPotentialTest; }
    int PointCount() const { return static_cast<int>(points.size()); }
    int ContourLevelCount() const { return static_cast<int>(contourLevels.size()); }
    int SegmentCount() const { return static_cast<int>(segments.size()); }
};

}  // namespace corvane
