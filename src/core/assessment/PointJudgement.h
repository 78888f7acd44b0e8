#pragma once

#include <string>

#include "document/CorrosionCriteria.h"
#include "document/Project.h"

namespace corvane {

// The band of a value on a judgement scale: the first i with
// |value| >= threshold[i], else levelCount. -1 when levelCount is not 1..9.
int FindBand(const CorrosionCriteria& criteria, int value);

// The corrosion class of one point, always on the potential-test criteria
// (criteria[0]), also in a gradient-test zone. -1 for an index that is not a
// zone or point, or for unusable criteria.
int ClassifyPoint(const Project& project, int zoneIndex, int pointIndex);

// The probability text the record sheet and the sheet export print for a
// class: "%d%%" of its probability, "0%" for -1.
std::string ProbabilityText(const CorrosionCriteria& criteria, int band);

// The judgement text (UTF-8) of a value on the criteria of a zone's test
// type; empty when the criteria are unusable.
std::string JudgementText(const ProjectHeader& header, int testType, int value);

}  // namespace corvane
