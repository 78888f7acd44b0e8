#include "gis/GeoTiffWriter.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdal_frmts.h>

#include <atomic>
#include <mutex>

#include "platform/AtomicFile.h"

namespace corvane {
namespace {

std::string LastGdalError(const char* fallback) {
    const char* message = CPLGetLastErrorMsg();
    return message != nullptr && *message != '\0' ? message : fallback;
}

}  // namespace

bool WriteGeoTiff(const std::string& path, const ZoneGrid& grid, const RasterGeoreference& where,
                  std::string& error) {
    static std::once_flag registered;
    std::call_once(registered, [] { GDALRegister_GTiff(); });
    if (grid.Empty()) {
        error = "empty raster";
        return false;
    }
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    if (driver == nullptr) {
        error = "GDAL has no GeoTIFF driver";
        return false;
    }
    static std::atomic<unsigned> serial{0};
    const std::string memPath = "/vsimem/corvane-" + std::to_string(serial++) + ".tif";
    GDALDatasetH ds =
        GDALCreate(driver, memPath.c_str(), grid.cols, grid.rows, 1, GDT_Float32, nullptr);
    if (ds == nullptr) {
        error = LastGdalError("cannot create the GeoTIFF");
        return false;
    }
    double transform[6];
    where.GeoTransform(transform);
    GDALSetGeoTransform(ds, transform);
    GDALRasterBandH band = GDALGetRasterBand(ds, 1);
    GDALSetRasterNoDataValue(band, -9999.0);
    bool ok = true;
    for (int r = 0; r < grid.rows && ok; ++r) {
        ok = GDALRasterIO(band, GF_Write, 0, r, grid.cols, 1, const_cast<float*>(grid.Row(r)),
                          grid.cols, 1, GDT_Float32, 0, 0) == CE_None;
    }
    if (!ok) {
        error = LastGdalError("cannot write the raster");
    }
    GDALClose(ds);
    vsi_l_offset size = 0;
    GByte* bytes = VSIGetMemFileBuffer(memPath.c_str(), &size, FALSE);
    if (ok && bytes != nullptr) {
        AtomicFile file(path);
        ok = file.Write(bytes, static_cast<std::size_t>(size)) && file.Commit();
        if (!ok) {
            error = file.Error();
        }
    } else if (ok) {
        error = "the GeoTIFF was not produced";
        ok = false;
    }
    VSIUnlink(memPath.c_str());
    return ok;
}

}  // namespace corvane
