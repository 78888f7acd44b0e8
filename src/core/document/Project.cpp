#include "document/Project.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace corvane {
namespace {

void CopyGridIn(ZoneGrid& target, const ZoneGrid& source, int rows, int cols) {
    target.Clear();
    if (rows <= 0 || cols <= 0) {
        return;
    }
    target.rows = rows;
    target.cols = cols;
    target.aux1 = source.aux1;
    target.aux2 = source.aux2;
    std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    target.data.assign(cells, 0.0f);
    // The caller's grid may be smaller than it claims; copy what it holds.
    std::size_t n = std::min(cells, source.data.size());
    if (n > 0) {
        std::memcpy(target.data.data(), source.data.data(), n * sizeof(float));
    }
}

}  // namespace

ZoneRecord* Project::ResolveZone(int index) {
    return const_cast<ZoneRecord*>(std::as_const(*this).ResolveZone(index));
}

const ZoneRecord* Project::ResolveZone(int index) const {
    if (index < 0) {
        index = currentZone;
    }
    return HasZone(index) ? &zones[static_cast<std::size_t>(index)] : nullptr;
}

void Project::FreeZones() {
    zones.clear();
    zones.shrink_to_fit();
}

void Project::Reset() {
    *this = Project{};
}

void Project::SetZoneGrid(ZoneGrid ZoneRecord::*which, const ZoneGrid& grid, int rows, int cols,
                          int zone) {
    if (ZoneRecord* z = ResolveZone(zone)) {
        CopyGridIn(z->*which, grid, rows, cols);
    }
}

bool Project::GetZoneGrid(ZoneGrid ZoneRecord::*which, ZoneGrid& dest, int& rows, int& cols,
                          int zone) const {
    const ZoneRecord* z = ResolveZone(zone);
    if (!z) {
        return false;
    }
    dest = z->*which;
    rows = dest.rows;
    cols = dest.cols;
    return true;
}

int Project::CountTickedZones() {
    // Also with no zones, so that no count is left from an earlier project.
    tickedZoneCount = static_cast<int>(std::count_if(
        zones.begin(), zones.end(), [](const ZoneRecord& z) { return z.ticked != 0; }));
    return tickedZoneCount;
}

}  // namespace corvane
