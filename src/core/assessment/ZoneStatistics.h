#pragma once

#include "document/Project.h"
#include "document/ZoneRecord.h"

namespace corvane {

// Recomputes maximum, minimum, truncated mean and the class counts of both
// scales from the zone's points.
void ComputeZoneStats(ZoneRecord& zone);

// The project form: -1 (any negative index) means the current zone; an index
// that is not a zone does nothing.
void ComputeZoneStats(Project& project, int zoneIndex);

}  // namespace corvane
