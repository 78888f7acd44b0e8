#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/ProjectHeader.h"
#include "document/ZoneRecord.h"
#include "platform/Progress.h"

namespace corvane {

// What "导出到GIS" writes for one zone, all in metres on the member: the
// raster of the zone or simulated colour spectrum (item 4 or 5, cells at the
// project's display scale of the item) as GeoTIFF and as ESRI ASCII grid, and
// the contour map's isolines as GeoJSON. Files are `base` + ".tif", ".asc"
// and "_等值线.geojson".
struct GisExportRequest {
    std::string base;
    int item = 4;
    bool geoTiff = true;
    bool esriAscii = true;
    bool isolines = true;
};

struct GisExportResult {
    std::vector<std::string> written;  // the files, in the order above
    std::string note;                  // what was left out and why (UTF-8)
};

inline constexpr char kIsolineSuffix[] = "_等值线.geojson";

// Long (it grids the raster): run it on a worker. Nothing when cancelled.
// Throws std::runtime_error with the reason (in Chinese, with the system's
// text) when a file cannot be written, and what the gridding throws.
std::optional<GisExportResult> ExportZoneToGis(const ProjectHeader& header, const ZoneRecord& zone,
                                               const GisExportRequest& request,
                                               ProgressSink* progress);

}  // namespace corvane
