#pragma once

#include "document/Project.h"
#include "document/ProjectHeader.h"
#include "document/ZoneRecord.h"

namespace corvane {

// Recomputes maximum, minimum, truncated mean and the class counts on the
// criteria of the zone's test type (StatisticsClass), potentials taken onto
// the copper/copper-sulphate scale of the header's electrode first. A header
// left out judges on the program's default criteria.
void ComputeZoneStats(ZoneRecord& zone, const ProjectHeader& header = ProjectHeader{});

// The project form: -1 (any negative index) means the current zone; an index
// that is not a zone does nothing.
void ComputeZoneStats(Project& project, int zoneIndex);

// Every zone of the project, after the criteria or the electrode changed.
void ComputeAllZoneStats(Project& project);

}  // namespace corvane
