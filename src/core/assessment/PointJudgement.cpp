#include "assessment/PointJudgement.h"

#include <cstdint>
#include <cstdlib>

namespace corvane {

int FindBand(const CorrosionCriteria& criteria, int value) {
    const int count = criteria.levelCount;
    if (count < 1 || count > CorrosionCriteria::kMaxLevels) {
        return -1;
    }
    // In 64 bits: the magnitude of INT_MIN does not fit an int.
    const std::int64_t magnitude = std::llabs(static_cast<long long>(value));
    for (int i = 0; i < count; ++i) {
        if (magnitude >= criteria.threshold[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    return count;
}

int ClassifyPoint(const Project& project, int zoneIndex, int pointIndex) {
    if (!project.HasZone(zoneIndex)) {
        return -1;
    }
    const ZoneRecord& zone = project.zones[static_cast<std::size_t>(zoneIndex)];
    if (pointIndex < 0 || pointIndex >= zone.PointCount()) {
        return -1;
    }
    return FindBand(project.header.criteria[0],
                    zone.points[static_cast<std::size_t>(pointIndex)].potential);
}

std::string ProbabilityText(const CorrosionCriteria& criteria, int band) {
    if (band < 0 || band > CorrosionCriteria::kMaxLevels) {
        return "0%";
    }
    return std::to_string(criteria.probability[static_cast<std::size_t>(band)]) + "%";
}

std::string JudgementText(const ProjectHeader& header, int testType, int value) {
    const CorrosionCriteria& criteria = header.criteria[testType == 0 ? 0 : 1];
    const int band = FindBand(criteria, value);
    if (band < 0) {
        return {};
    }
    return criteria.text[static_cast<std::size_t>(band)].Utf8();
}

}  // namespace corvane
