#pragma once

#include <string>

#include "document/ZoneGrid.h"
#include "export/GisRaster.h"

namespace corvane {

// Writes the raster as a single-band Float32 GeoTIFF with the georeference's
// geotransform (metres, no coordinate system: the member's own frame) and
// NODATA -9999. The file is written completely in memory and then put in
// place atomically. False with the reason in `error`.
bool WriteGeoTiff(const std::string& path, const ZoneGrid& grid, const RasterGeoreference& where,
                  std::string& error);

}  // namespace corvane
