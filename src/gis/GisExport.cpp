#include "gis/GisExport.h"

#include <stdexcept>

#include "charts/ChartModel.h"
#include "charts/ChartRaster.h"
#include "charts/ChartSize.h"
#include "export/GisRaster.h"
#include "gis/GeoTiffWriter.h"
#include "platform/AtomicFile.h"
#include "platform/BufferedTextWriter.h"

namespace corvane {
namespace {

template <typename Write>
void WriteText(const std::string& path, Write write) {
    AtomicFile file(path);
    BufferedTextWriter text(file);
    write(text);
    if (!text.Flush() || !file.Commit()) {
        throw std::runtime_error("无法写入文件 " + path + "：" + file.Error());
    }
}

}  // namespace

std::optional<GisExportResult> ExportZoneToGis(const ProjectHeader& header, const ZoneRecord& zone,
                                               const GisExportRequest& request,
                                               ProgressSink* progress) {
    GisExportResult result;
    if (request.geoTiff || request.esriAscii) {
        const int cellSize = header.displayScale[static_cast<std::size_t>(request.item)];
        const ChartRasterInput in = PrepareChartRaster(zone, request.item, cellSize);
        const std::optional<ZoneGrid> grid =
            ComputeChartRaster(zone, request.item, cellSize, progress);
        if (!grid) {
            if (progress != nullptr && progress->IsCancelled()) {
                return std::nullopt;
            }
            throw std::runtime_error("测区没有可以计算的色谱");
        }
        const RasterGeoreference where = ChartRasterInMetres(zone, in, cellSize, grid->rows);
        if (request.geoTiff) {
            std::string error;
            if (!WriteGeoTiff(request.base + ".tif", *grid, where, error)) {
                throw std::runtime_error("无法写入文件 " + request.base + ".tif：" + error);
            }
            result.written.push_back(request.base + ".tif");
        }
        if (request.esriAscii) {
            WriteText(request.base + ".asc",
                      [&](BufferedTextWriter& text) { WriteEsriAsciiGrid(text, *grid, &where); });
            result.written.push_back(request.base + ".asc");
        }
    }
    if (request.isolines) {
        const ChartModel model =
            PrepareChart(zone, DisplayItem::ContourMap, header.displayScale[kItemContourMap]);
        if (model.contour == nullptr || model.grid == nullptr) {
            result.note = "测点只有一行或一列，没有等值线";
        } else {
            const std::string path = request.base + kIsolineSuffix;
            WriteText(path, [&](BufferedTextWriter& text) {
                WriteContourGeoJson(text, *model.contour, model.grid->GetInfo(), zone.spacingX,
                                    zone.spacingY, true);
            });
            result.written.push_back(path);
        }
    }
    return result;
}

}  // namespace corvane
