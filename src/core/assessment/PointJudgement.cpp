#include "assessment/PointJudgement.h"

#include <cstdint>
#include <cstdlib>

namespace corvane {
namespace {

bool Usable(const CorrosionCriteria& criteria) {
    return criteria.levelCount >= 1 && criteria.levelCount <= CorrosionCriteria::kMaxLevels;
}

}  // namespace

const CorrosionCriteria& CriteriaOf(const ProjectHeader& header, int testType) {
    return header.criteria[testType == 0 ? 0 : 1];
}

int JudgedValue(const ProjectHeader& header, int testType, int value) {
    return testType == 0 ? ToCopperSulphateScale(header.electrode, value) : value;
}

bool NamesElectrode(const ProjectHeader& header, const ZoneRecord& zone) {
    return zone.IsPotentialTest() && header.electrode != ReferenceElectrode::CopperSulphate;
}

int FindBand(const CorrosionCriteria& criteria, int value) {
    if (!Usable(criteria)) {
        return -1;
    }
    const int count = criteria.levelCount;
    // In 64 bits: the magnitude of INT_MIN does not fit an int.
    const std::int64_t magnitude = std::llabs(static_cast<long long>(value));
    for (int i = 0; i < count; ++i) {
        if (magnitude >= criteria.threshold[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    return count;
}

int StatisticsClass(const CorrosionCriteria& criteria, bool potentialTest, int value) {
    if (!Usable(criteria)) {
        return -1;
    }
    const std::int64_t v = value;
    const std::int64_t depth = potentialTest ? (v < 0 ? -v : 0) : std::llabs(v);
    const int count = criteria.levelCount;
    for (int i = 0; i < count; ++i) {
        if (depth > criteria.threshold[static_cast<std::size_t>(i)]) {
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
    const int value = zone.points[static_cast<std::size_t>(pointIndex)].potential;
    return FindBand(project.header.criteria[0], JudgedValue(project.header, zone.testType, value));
}

std::string ProbabilityText(const CorrosionCriteria& criteria, int band) {
    if (band < 0 || band > CorrosionCriteria::kMaxLevels) {
        return "0%";
    }
    return std::to_string(criteria.probability[static_cast<std::size_t>(band)]) + "%";
}

std::string JudgementText(const ProjectHeader& header, int testType, int value) {
    const CorrosionCriteria& criteria = CriteriaOf(header, testType);
    const int band = FindBand(criteria, JudgedValue(header, testType, value));
    if (band < 0) {
        return {};
    }
    return criteria.text[static_cast<std::size_t>(band)].Utf8();
}

}  // namespace corvane
