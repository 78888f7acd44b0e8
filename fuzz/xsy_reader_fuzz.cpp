// Feeds arbitrary bytes to the project-file reader: it must never crash, read
// out of bounds or allocate what the input cannot hold, and a project it
// loaded must survive its own writer. Only the inputs that load are written
// and read back, and the copy is compared field by field, which costs less
// than writing it a second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/ProjectFile.h"

namespace {

// Bit for bit, so that a NaN read from the file equals itself.
bool SameFloats(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

bool SameZone(const corvane::ZoneRecord& a, const corvane::ZoneRecord& b) {
    return a.testType == b.testType && a.zoneName == b.zoneName && a.zoneDesc == b.zoneDesc &&
           (a.ticked & 0xFF) == (b.ticked & 0xFF) && a.spacingX == b.spacingX &&
           a.spacingY == b.spacingY && a.rangeHigh == b.rangeHigh && a.rangeLow == b.rangeLow &&
           a.temperature == b.temperature && a.points == b.points && a.grid1 == b.grid1 &&
           a.grid2 == b.grid2 && a.schemeData == b.schemeData &&
           a.schemeContour == b.schemeContour && SameFloats(a.contourLevels, b.contourLevels) &&
           a.schemeZone == b.schemeZone && SameFloats(a.segments, b.segments) &&
           a.modeZone == b.modeZone && a.schemeSimulated == b.schemeSimulated &&
           a.modeSimulated == b.modeSimulated && a.stats == b.stats;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::Project project;
    if (corvane::LoadProject({data, size}, project) != corvane::LoadStatus::Ok) {
        return 0;
    }
    corvane::Project again;
    if (corvane::LoadProject(corvane::StoreProject(project), again) != corvane::LoadStatus::Ok ||
        !(again.header == project.header) || again.ZoneCount() != project.ZoneCount()) {
        std::abort();
    }
    for (int k = 0; k < project.ZoneCount(); ++k) {
        if (!SameZone(project.zones[static_cast<std::size_t>(k)],
                      again.zones[static_cast<std::size_t>(k)])) {
            std::abort();
        }
    }
    return 0;
}
