#pragma once

#include <string>

#include "document/CorrosionCriteria.h"
#include "document/Project.h"

namespace corvane {

// The criteria of a test type: index 0 for the potential test (type 0),
// index 1 for any other type.
const CorrosionCriteria& CriteriaOf(const ProjectHeader& header, int testType);

// A zone's value as the criteria judge it: a potential (test type 0) moved
// onto the copper/copper-sulphate scale of the header's electrode; a
// gradient as it is.
int JudgedValue(const ProjectHeader& header, int testType, int value);

// Whether the reports name the project's electrode beside a zone: for a
// potential-test zone measured against another electrode than the
// copper/copper-sulphate one the criteria are published for.
bool NamesElectrode(const ProjectHeader& header, const ZoneRecord& zone);

// The band of a value on a judgement scale: the first i with
// |value| >= threshold[i], else levelCount. -1 when levelCount is not 1..9.
int FindBand(const CorrosionCriteria& criteria, int value);

// The statistics class of a judged value: the first i whose threshold the
// value lies strictly beyond, else levelCount; -1 for unusable criteria. A
// potential lies beyond threshold t when it is below -t (a positive potential
// is beyond none); a gradient when its magnitude exceeds t. So with the
// thresholds 350 and 200, -200 is in the last class and -350 in the middle.
int StatisticsClass(const CorrosionCriteria& criteria, bool potentialTest, int value);

// The corrosion class of one point, always on the potential-test criteria
// (criteria[0]), also in a gradient-test zone; a potential-test point is
// moved onto the copper/copper-sulphate scale first. -1 for an index that is
// not a zone or point, or for unusable criteria.
int ClassifyPoint(const Project& project, int zoneIndex, int pointIndex);

// The probability text the record sheet and the sheet export print for a
// class: "%d%%" of its probability, "0%" for -1.
std::string ProbabilityText(const CorrosionCriteria& criteria, int band);

// The judgement text (UTF-8) of a value on the criteria of a zone's test
// type; empty when the criteria are unusable.
std::string JudgementText(const ProjectHeader& header, int testType, int value);

}  // namespace corvane
