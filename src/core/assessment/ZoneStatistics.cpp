#include "assessment/ZoneStatistics.h"

#include <algorithm>
#include <cstdint>

#include "assessment/PointJudgement.h"

namespace corvane {

void ComputeZoneStats(ZoneRecord& zone, const ProjectHeader& header) {
    ZoneStats s;
    const CorrosionCriteria& criteria = CriteriaOf(header, zone.testType);
    if (FindBand(criteria, 0) >= 0) {
        s.classes = criteria.levelCount + 1;
    }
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
        const int c = StatisticsClass(criteria, zone.IsPotentialTest(),
                                      JudgedValue(header, zone.testType, v));
        if (c >= 0) {
            ++s.classCount[static_cast<std::size_t>(c)];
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
        ComputeZoneStats(*zone, project.header);
    }
}

void ComputeAllZoneStats(Project& project) {
    for (ZoneRecord& zone : project.zones) {
        ComputeZoneStats(zone, project.header);
    }
}

}  // namespace corvane
