#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "document/Project.h"

// Projects whose every field survives the instrument's layout, and the check
// that an imported project equals its source in what the layout carries.
namespace corvane::testing {

inline ZoneRecord GridZone(const char* name, int testType, int sx, int sy, int temp, int cols,
                           int rows, int base) {
    ZoneRecord z;
    z.zoneName.SetUtf8(name);
    z.testType = testType;
    z.spacingX = sx;
    z.spacingY = sy;
    z.temperature = temp;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            z.points.push_back({c * sx, r * sy, base - 37 * r + 11 * c});
        }
    }
    return z;
}

// Four zones, one without points, one of the gradient test, values beyond
// the +-1999 limit among them.
inline Project TransferableProject() {
    Project p;
    p.zones.push_back(GridZone("0A1Z", 0, 20, 20, 18, 7, 5, -150));
    p.zones.push_back(GridZone("B200", 1, 25, 10, 21, 4, 3, 180));
    p.zones.push_back(GridZone("C300", 0, 30, 30, 0, 0, 0, 0));
    p.zones.push_back(GridZone("ZZZZ", 0, 255, 1, 255, 3, 2, -1990));
    return p;
}

inline void ExpectSameTransferredZones(const Project& source, const Project& imported) {
    ASSERT_EQ(imported.ZoneCount(), source.ZoneCount());
    for (int k = 0; k < source.ZoneCount(); ++k) {
        const ZoneRecord& s = source.zones[static_cast<std::size_t>(k)];
        const ZoneRecord& i = imported.zones[static_cast<std::size_t>(k)];
        EXPECT_EQ(i.zoneName.Utf8(), s.zoneName.Utf8()) << k;
        EXPECT_EQ(i.testType, s.testType) << k;
        EXPECT_EQ(i.spacingX, s.spacingX) << k;
        EXPECT_EQ(i.spacingY, s.spacingY) << k;
        EXPECT_EQ(i.temperature, s.temperature) << k;
        ASSERT_EQ(i.PointCount(), s.PointCount()) << k;
        for (int n = 0; n < s.PointCount(); ++n) {
            const PointRecord& sp = s.points[static_cast<std::size_t>(n)];
            const PointRecord& ip = i.points[static_cast<std::size_t>(n)];
            EXPECT_EQ(ip.x, sp.x) << k << "/" << n;
            EXPECT_EQ(ip.y, sp.y) << k << "/" << n;
            EXPECT_EQ(ip.potential, std::clamp(sp.potential, -1999, 1999)) << k << "/" << n;
        }
    }
}

}  // namespace corvane::testing
