// corvane-cli grid: the per-pixel raster of the zone colour spectrum (item 4)
// or the simulated colour spectrum (item 5) of one zone, computed as the
// chart computes it, written as an ESRI ASCII grid, or as GeoTIFF for an
// output named *.tif. GeoTIFF needs GDAL, whose libraries cost every process
// that links them; corvane-cli hands a GeoTIFF grid over to a program of its
// own, corvane-cli-gis, built from this file with CORVANE_CLI_GEOTIFF.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>

#include "CliCommand.h"
#include "CliSupport.h"
#include "HandOver.h"
#include "charts/ChartRaster.h"
#include "contour/RasterGridder.h"
#include "document/ProjectFile.h"
#include "export/GisRaster.h"
#include "platform/AtomicFile.h"
#include "platform/BufferedTextWriter.h"
#include "platform/Progress.h"
#ifdef CORVANE_CLI_GEOTIFF
#include "gis/GeoTiffWriter.h"
#endif

namespace corvane::cli {
namespace {

constexpr char kUsage[] =
    "usage: corvane-cli grid PROJECT.xsy --zone N --item 4|5 [--method idw|kriging] "
    "[--scale R] [--units px|m] -o OUT.asc|OUT.tif\n"
    "       (N counts zones from 1 to the project's zone count; R is the display ratio 1..100,\n"
    "       cells of 8 x R pixels)\n";

constexpr char kPrefix[] = "corvane-cli grid: ";
constexpr IntOption kItemOption{"--item", 4, 5};
constexpr char kGisProgram[] = "corvane-cli-gis";

bool IsTiffName(std::string name) {
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".tif") == 0;
}

int RunGrid(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path, output, method, units = "px", zoneText;
    int item = 0, scale = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--zone" && hasValue) {
            if (!ParseZoneOption(args[++i], zoneText, err, kPrefix)) {
                err << kUsage;
                return kExitUsage;
            }
        } else if ((a == "--item" || a == "--scale") && hasValue) {
            const bool isItem = a == "--item";
            if (!ParseIntOption(isItem ? kItemOption : kScaleOption, args[++i],
                                isItem ? item : scale, err, kPrefix)) {
                err << kUsage;
                return kExitUsage;
            }
        } else if (a == "--method" && hasValue) {
            method = args[++i];
        } else if (a == "--units" && hasValue) {
            units = args[++i];
        } else if (a == "-o" && hasValue) {
            output = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            err << "corvane-cli grid: unknown or incomplete option '" << a << "'\n" << kUsage;
            return kExitUsage;
        } else if (path.empty()) {
            path = a;
        } else {
            err << "corvane-cli grid: more than one project given\n" << kUsage;
            return kExitUsage;
        }
    }
    if (path.empty() || output.empty() || zoneText.empty() || item == 0 ||
        (!method.empty() && method != "idw" && method != "kriging") ||
        (units != "px" && units != "m")) {
        err << kUsage;
        return kExitUsage;
    }

    const bool tiff = IsTiffName(output);
#ifdef CORVANE_CLI_GEOTIFF
    (void)out;
#else
    if (tiff) {
        return HandOver(kGisProgram, CORVANE_CLI_GIS_RELATIVE_DIR, "grid", args, out, err);
    }
#endif

    Project project;
    if (!LoadForCommand(path, project, err, "corvane-cli grid: ")) {
        return kExitBadInput;
    }
    const int zoneIndex = ZoneForCommand(project, zoneText, err, kPrefix);
    if (zoneIndex < 0) {
        return kExitBadInput;
    }
    const int zoneNumber = zoneIndex + 1;
    const ZoneRecord& zone = project.zones[static_cast<std::size_t>(zoneIndex)];
    const int cellSize =
        scale > 0 ? 8 * scale : project.header.displayScale[static_cast<std::size_t>(item)];
    if (cellSize < 1) {
        err << "corvane-cli grid: the project's display scale of item " << item
            << " is not positive; give --scale\n";
        return kExitBadInput;
    }
    if (zone.points.empty()) {
        err << "corvane-cli grid: zone " << zoneNumber << " has no points\n";
        return kExitBadInput;
    }
    const int methodIndex = method.empty() ? -1 : (method == "kriging" ? 1 : 0);

    ChartRasterInput in;
    const std::optional<ZoneGrid> grid = GridForCommand(
        [&](ProgressSink* progress) {
            in = PrepareChartRaster(zone, item, cellSize);
            return ComputeRaster(in.scatter.Samples(), in.frame.width, in.frame.height,
                                 methodIndex < 0 ? in.method : methodIndex, zone.rangeLow,
                                 zone.rangeHigh, progress);
        },
        err, "corvane-cli grid: ", zoneNumber);
    if (!grid) {
        return kExitBadInput;
    }

    const RasterGeoreference metres = ChartRasterInMetres(zone, in, cellSize, grid->rows);
#ifdef CORVANE_CLI_GEOTIFF
    if (tiff) {
        // In pixels, the ESRI grid's frame: cells of 1 from (0, 0) at the
        // lower-left corner.
        RasterGeoreference pixels;
        pixels.firstX = 0.5;
        pixels.topY = grid->rows - 0.5;
        pixels.rows = grid->rows;
        std::string error;
        if (!WriteGeoTiff(output, *grid, units == "m" ? metres : pixels, error)) {
            err << "corvane-cli grid: cannot write " << output << ": " << error << "\n";
            return kExitBadInput;
        }
        return kExitOk;
    }
#endif
    AtomicFile file(output);
    BufferedTextWriter text(file);
    WriteEsriAsciiGrid(text, *grid, units == "m" ? &metres : nullptr);
    const bool written = text.Flush();
    if (!written || !file.Commit()) {
        err << "corvane-cli grid: cannot write " << output << ": " << file.Error() << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

const CommandRegistration kGridCommand{
    "grid",
    "grid PROJECT.xsy --zone N --item 4|5 [--method idw|kriging] [--scale R] [--units px|m] "
    "-o OUT.asc|OUT.tif",
    RunGrid};

}  // namespace
}  // namespace corvane::cli
