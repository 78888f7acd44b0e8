#pragma once

#include <cstdint>
#include <vector>

#include "document/Project.h"

namespace corvane {

// Which stored part of a project an edit changes.
enum class EditScope {
    Header,    // member information, criteria, electrode (not the display scales)
    Zone,      // one zone with everything it owns
    Ticks,     // the tick flag of every zone
    AllZones,  // the zone array itself (zones added or removed)
};

// A copy of the part of a project an edit changes, taken before or after the
// edit, so that the edit can be taken back and done again exactly. Derived
// statistics are not part of it: they are recomputed after a restore.
class ProjectSnapshot {
public:
    // `zone` is the zone index for EditScope::Zone (a negative index means
    // the current zone) and ignored otherwise.
    static ProjectSnapshot Capture(const Project& project, EditScope scope, int zone = -1);

    // Puts the captured part back. A zone snapshot whose zone is no longer
    // there does nothing; an all-zones restore keeps the current zone when it
    // still exists and falls back to the first (or none) otherwise.
    void Restore(Project& project) const;

    EditScope Scope() const { return scope_; }
    int ZoneIndex() const { return zone_; }
    // Whether the two snapshots hold the same stored data.
    bool SameAs(const ProjectSnapshot& other) const;

private:
    EditScope scope_ = EditScope::Header;
    int zone_ = -1;
    ProjectHeader header_;
    std::vector<ZoneRecord> zones_;
    std::vector<std::int32_t> ticks_;
};

}  // namespace corvane
