// corvane-cli contour: the traced isolines of one zone's potential contour
// map as a GeoJSON FeatureCollection of LineStrings, in tracing order.
#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

#include "CliCommand.h"
#include "CliSupport.h"
#include "charts/ChartLayout.h"
#include "charts/ChartSize.h"
#include "contour/CContour.h"
#include "contour/CGeoData.h"
#include "contour/GridFrame.h"
#include "contour/SizeLimitException.h"
#include "document/ProjectFile.h"
#include "export/GisRaster.h"
#include "platform/AtomicFile.h"
#include "platform/BufferedTextWriter.h"

namespace corvane::cli {
namespace {

constexpr char kUsage[] =
    "usage: corvane-cli contour PROJECT.xsy --zone N [--levels a,b,...] [--scale R] "
    "[--units px|m] -o OUT.geojson\n"
    "       (N counts zones from 1 to the project's zone count; R is the display ratio 1..100,\n"
    "       cells of 8 x R pixels; levels in mV, each within +-1e9)\n";

constexpr char kPrefix[] = "corvane-cli contour: ";

bool ParseLevels(const std::string& s, std::vector<float>& out) {
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) {
        double v = 0;
        if (ParseDecimal(item, -1e9, 1e9, v) != NumberText::Ok) {
            return false;
        }
        out.push_back(static_cast<float>(v));
    }
    return !out.empty();
}

int RunContour(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    std::string path, output, units = "px", zoneText;
    int scale = 0;
    std::vector<float> levels;
    bool levelsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--zone" && hasValue) {
            if (!ParseZoneOption(args[++i], zoneText, err, kPrefix)) {
                err << kUsage;
                return kExitUsage;
            }
        } else if (a == "--scale" && hasValue) {
            if (!ParseIntOption(kScaleOption, args[++i], scale, err, kPrefix)) {
                err << kUsage;
                return kExitUsage;
            }
        } else if (a == "--levels" && hasValue) {
            levelsGiven = true;
            if (!ParseLevels(args[++i], levels)) {
                err << "corvane-cli contour: --levels needs numbers separated by commas\n"
                    << kUsage;
                return kExitUsage;
            }
        } else if (a == "--units" && hasValue) {
            units = args[++i];
        } else if (a == "-o" && hasValue) {
            output = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            err << "corvane-cli contour: unknown or incomplete option '" << a << "'\n" << kUsage;
            return kExitUsage;
        } else if (path.empty()) {
            path = a;
        } else {
            err << "corvane-cli contour: more than one project given\n" << kUsage;
            return kExitUsage;
        }
    }
    if (path.empty() || output.empty() || zoneText.empty() || (units != "px" && units != "m")) {
        err << kUsage;
        return kExitUsage;
    }

    Project project;
    if (!LoadForCommand(path, project, err, "corvane-cli contour: ")) {
        return kExitBadInput;
    }
    const int zoneIndex = ZoneForCommand(project, zoneText, err, kPrefix);
    if (zoneIndex < 0) {
        return kExitBadInput;
    }
    const int zoneNumber = zoneIndex + 1;
    const ZoneRecord& zone = project.zones[static_cast<std::size_t>(zoneIndex)];
    const int cellSize = scale > 0 ? 8 * scale : project.header.displayScale[kItemContourMap];
    if (cellSize < 1) {
        err << "corvane-cli contour: the project's display scale of the contour map is not "
               "positive; give --scale\n";
        return kExitBadInput;
    }

    GridFrame frame;
    try {
        frame = BuildChartFrame(zone, cellSize, kItemContourMap);
    } catch (const SizeLimitException& e) {
        err << "corvane-cli contour: zone " << zoneNumber << ": " << e.what() << "\n";
        return kExitBadInput;
    }
    // Points all in one row (or column) give no area to contour, even where
    // the grid has empty rows below them.
    bool oneRow = true, oneColumn = true;
    for (const PointCell& c : frame.cells) {
        oneRow = oneRow && c.iy == frame.cells.front().iy;
        oneColumn = oneColumn && c.ix == frame.cells.front().ix;
    }
    if (frame.cols == 1 || frame.rows == 1 || oneRow || oneColumn) {
        err << "corvane-cli contour: the points of zone " << zoneNumber
            << " form a single row or column (or there are none); there is no contour map\n";
        return kExitBadInput;
    }
    CGeoData grid;
    if (!grid.Load(frame)) {
        err << "corvane-cli contour: " << kGridAllocFailedText << "\n";
        return kExitBadInput;
    }
    CContour contour(&grid);
    for (float v : levelsGiven ? levels : zone.contourLevels) {
        contour.levels.AddValue(v);
    }
    if (contour.GetLevelCount() == 0) {
        contour.GenerateDefaultLevels();
    }
    if (!contour.Generate()) {
        err << "corvane-cli contour: " << kContourAllocFailedText << "\n";
        return kExitBadInput;
    }

    AtomicFile file(output);
    BufferedTextWriter text(file);
    WriteContourGeoJson(text, contour, grid.GetInfo(), zone.spacingX, zone.spacingY, units == "m");
    if (!text.Flush() || !file.Commit()) {
        err << "corvane-cli contour: cannot write " << output << ": " << file.Error() << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

const CommandRegistration kContourCommand{
    "contour",
    "contour PROJECT.xsy --zone N [--levels a,b,...] [--scale R] [--units px|m] -o OUT.geojson",
    RunContour};

}  // namespace
}  // namespace corvane::cli
