#include "document/ProjectSnapshot.h"

namespace corvane {
namespace {

bool SameZone(const ZoneRecord& a, const ZoneRecord& b) {
    return a.testType == b.testType && a.zoneName == b.zoneName && a.zoneDesc == b.zoneDesc &&
           a.ticked == b.ticked && a.spacingX == b.spacingX && a.spacingY == b.spacingY &&
           a.rangeHigh == b.rangeHigh && a.rangeLow == b.rangeLow &&
           a.temperature == b.temperature && a.currentPoint == b.currentPoint &&
           a.points == b.points && a.grid1 == b.grid1 && a.grid2 == b.grid2 &&
           a.schemeData == b.schemeData && a.schemeContour == b.schemeContour &&
           a.contourLevels == b.contourLevels && a.schemeZone == b.schemeZone &&
           a.segments == b.segments && a.modeZone == b.modeZone &&
           a.schemeSimulated == b.schemeSimulated && a.modeSimulated == b.modeSimulated;
}

}  // namespace

ProjectSnapshot ProjectSnapshot::Capture(const Project& project, EditScope scope, int zone) {
    ProjectSnapshot s;
    s.scope_ = scope;
    switch (scope) {
        case EditScope::Header:
            s.header_ = project.header;
            break;
        case EditScope::Zone:
            s.zone_ = zone < 0 ? project.currentZone : zone;
            if (project.HasZone(s.zone_)) {
                s.zones_.push_back(project.zones[static_cast<std::size_t>(s.zone_)]);
            }
            break;
        case EditScope::Ticks:
            for (const ZoneRecord& z : project.zones) {
                s.ticks_.push_back(z.ticked);
            }
            break;
        case EditScope::AllZones:
            s.zones_ = project.zones;
            break;
    }
    return s;
}

void ProjectSnapshot::Restore(Project& project) const {
    switch (scope_) {
        case EditScope::Header: {
            // The display scales follow the chart views' sliders, not the
            // edits: they stay as they are.
            const auto scales = project.header.displayScale;
            project.header = header_;
            project.header.displayScale = scales;
            break;
        }
        case EditScope::Zone:
            if (!zones_.empty() && project.HasZone(zone_)) {
                project.zones[static_cast<std::size_t>(zone_)] = zones_.front();
            }
            break;
        case EditScope::Ticks:
            for (std::size_t i = 0; i < ticks_.size() && i < project.zones.size(); ++i) {
                project.zones[i].ticked = ticks_[i];
            }
            break;
        case EditScope::AllZones:
            project.zones = zones_;
            if (!project.HasZone(project.currentZone)) {
                project.currentZone = project.zones.empty() ? -1 : 0;
            }
            break;
    }
    project.CountTickedZones();
}

bool ProjectSnapshot::SameAs(const ProjectSnapshot& other) const {
    if (scope_ != other.scope_ || zone_ != other.zone_ || header_ != other.header_ ||
        ticks_ != other.ticks_ || zones_.size() != other.zones_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < zones_.size(); ++i) {
        if (!SameZone(zones_[i], other.zones_[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace corvane
