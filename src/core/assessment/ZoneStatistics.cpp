#include "assessment/ZoneStatistics.h"

#include <algorithm>
#include <cstdint>

namespace corvane {

void ComputeZoneStats(ZoneRecord& zone) {
    ZoneStats s;
    // 64-bit sum: 20000 points of +-2^31 mV would overflow a 32-bit running sum.
    std::int64_t sum = 0;
    bool first = true;
    for (const PointRecord& p : zone.points) {
        const std::int32_t v = p.potential;
        sum += v;
        if (first) {
            s.maxPotential = s.minPotential = v;
            first = false;
        } else {
            s.maxPotential = std::max(s.maxPotential, v);
            s.minPotential = std::min(s.minPotential, v);
        }
        if (zone.IsPotentialTest()) {
            if (v >= -200) {
                ++s.countPotAbove200;
            } else if (v >= -350) {
                ++s.countPot200To350;
            } else {
                ++s.countPotBelow350;
            }
        } else {
            if (v >= -150 && v <= 150) {
                ++s.countGradUpTo150;
            } else if (v >= -200 && v <= 200) {
                ++s.countGrad150To200;
            } else {
                ++s.countGradOver200;
            }
        }
    }
    if (!zone.points.empty()) {
        s.meanPotential = static_cast<std::int32_t>(static_cast<double>(sum) /
                                                    static_cast<double>(zone.points.size()));
    }
    zone.stats = s;
}

void ComputeZoneStats(Project& project, int zoneIndex) {
    if (ZoneRecord* zone = project.ResolveZone(zoneIndex)) {
        ComputeZoneStats(*zone);
    }
}

}  // namespace corvane
