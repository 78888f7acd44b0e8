// corvane-cli render: one chart of one zone drawn by the same painters as the
// window, written as PNG or BMP. Without --chart-only it is the whole chart
// page (title, axes, legend, chart; no readout bar); with it exactly the
// chart surface over its whole extent.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

#include "CliCommand.h"
#include "CliSupport.h"
#include "charts/ChartModel.h"
#include "contour/SizeLimitException.h"
#include "drawing/DrawingCommands.h"
#include "drawing/OffscreenGui.h"
#include "platform/AtomicFile.h"
#include "platform/BmpWriter.h"
#include "render/ChartFramePainter.h"
#include "render/ChartSurfacePainter.h"
#include "render/FrequencyPlotPainter.h"

namespace corvane::cli {
namespace {

constexpr char kPrefix[] = "corvane-cli render: ";
constexpr char kUsage[] =
    "usage: corvane-cli render PROJECT.xsy --zone N --item 0..5 [--ratio R] [--scheme S] "
    "[--method idw|kriging] [--size WxH] [--chart-only] -o OUT.png|OUT.bmp\n"
    "       corvane-cli render PROJECT.xsy --zone N --item frequency [--size WxH] "
    "-o OUT.png|OUT.svg\n"
    "       (N counts zones from 1; R is the display ratio 1..10, S a colour scheme 0..7;\n"
    "        the page is 1000x750 unless --size says otherwise)\n";

// --item frequency: the zone's frequency histogram and cumulative frequency.
constexpr int kFrequencyItem = -2;

constexpr IntOption kItemOption{"--item", 0, 5};
constexpr IntOption kRatioOption{"--ratio", 1, 10};
constexpr IntOption kSchemeOption{"--scheme", 0, 7};

// WIDTHxHEIGHT, each a whole number from 1, the page within the image limit.
bool ParseSize(const std::string& s, int& w, int& h) {
    const std::size_t x = s.find('x');
    long long width = 0, height = 0;
    if (x == std::string::npos ||
        ParseWholeNumber(std::string_view(s).substr(0, x), 1, kMaxImagePixels, width) !=
            NumberText::Ok ||
        ParseWholeNumber(std::string_view(s).substr(x + 1), 1, kMaxImagePixels, height) !=
            NumberText::Ok ||
        !ImageWithinLimit(width, height)) {
        return false;
    }
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool WriteBytes(const QByteArray& bytes, const std::string& path, std::ostream& err) {
    AtomicFile file(path);
    if (!file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) || !file.Commit()) {
        err << kPrefix << "cannot write " << path << ": " << file.Error() << "\n";
        return false;
    }
    return true;
}

bool WriteImage(const QImage& image, const std::string& path, bool bmp, std::ostream& err) {
    if (bmp) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        BmpSource source;
        source.width = rgb.width();
        source.height = rgb.height();
        source.bitCount = 32;
        source.stride = static_cast<std::size_t>(rgb.bytesPerLine());
        source.pixels = std::span(rgb.constBits(), static_cast<std::size_t>(rgb.sizeInBytes()));
        const BmpWriteResult r = WriteBmpFile(path, source);
        if (r.status != BmpStatus::Ok) {
            err << kPrefix << "cannot write " << path << ": " << r.error << "\n";
            return false;
        }
        return true;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG")) {
        err << kPrefix << "cannot encode the image\n";
        return false;
    }
    return WriteBytes(bytes, path, err);
}

int RenderFrequency(const Project& project, int zoneIndex, const std::string& output, QSize size,
                    bool svg, std::ostream& err) {
    const ZoneRecord& zone = project.zones[static_cast<std::size_t>(zoneIndex)];
    if (zone.points.empty()) {
        err << kPrefix << "zone " << zoneIndex + 1 << " has no points to draw\n";
        return kExitBadInput;
    }
    OffscreenGui gui;
    const render::FrequencyPlotInput input = render::FrequencyPlotFor(project.header, zone);
    const QByteArray bytes =
        svg ? render::FrequencyPlotSvg(input, size) : render::FrequencyPlotPng(input, size);
    if (bytes.isEmpty()) {
        err << kPrefix << "not enough memory for the image\n";
        return kExitBadInput;
    }
    return WriteBytes(bytes, output, err) ? kExitOk : kExitBadInput;
}

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    std::string path, output, method, zoneText;
    int item = -1, ratio = 0, scheme = -1, width = 1000, height = 750;
    bool chartOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--zone" && hasValue) {
            if (!ParseZoneOption(args[++i], zoneText, err, kPrefix)) {
                err << kUsage;
                return kExitUsage;
            }
        } else if (a == "--item" && hasValue && args[i + 1] == "frequency") {
            item = kFrequencyItem;
            ++i;
        } else if ((a == "--item" || a == "--ratio" || a == "--scheme") && hasValue) {
            const IntOption& option = a == "--item"    ? kItemOption
                                      : a == "--ratio" ? kRatioOption
                                                       : kSchemeOption;
            int& target = a == "--item" ? item : a == "--ratio" ? ratio : scheme;
            if (!ParseIntOption(option, args[++i], target, err, kPrefix)) {
                err << kUsage;
                return kExitUsage;
            }
        } else if (a == "--size" && hasValue) {
            if (!ParseSize(args[++i], width, height)) {
                err << kPrefix << "--size needs WIDTHxHEIGHT of at most " << kMaxImagePixels
                    << " pixels\n"
                    << kUsage;
                return kExitUsage;
            }
        } else if (a == "--method" && hasValue) {
            method = args[++i];
        } else if (a == "--chart-only") {
            chartOnly = true;
        } else if (a == "-o" && hasValue) {
            output = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            err << kPrefix << "unknown or incomplete option '" << a << "'\n" << kUsage;
            return kExitUsage;
        } else if (path.empty()) {
            path = a;
        } else {
            err << kPrefix << "more than one project given\n" << kUsage;
            return kExitUsage;
        }
    }
    const std::string ext = Lower(output);
    const bool bmp = EndsWith(ext, ".bmp");
    const bool frequency = item == kFrequencyItem;
    const bool svg = EndsWith(ext, ".svg");
    if (frequency && (chartOnly || !(svg || EndsWith(ext, ".png")))) {
        err << kUsage;
        return kExitUsage;
    }
    if (path.empty() || output.empty() || zoneText.empty() ||
        (!frequency && !IsDisplayItem(item)) ||
        (!method.empty() && method != "idw" && method != "kriging") ||
        (!frequency && !bmp && !EndsWith(ext, ".png"))) {
        err << kUsage;
        return kExitUsage;
    }

    Project project;
    if (!LoadForCommand(path, project, err, kPrefix)) {
        return kExitBadInput;
    }
    const int zoneIndex = ZoneForCommand(project, zoneText, err, kPrefix);
    if (zoneIndex < 0) {
        return kExitBadInput;
    }
    if (frequency) {
        return RenderFrequency(project, zoneIndex, output, QSize(width, height), svg, err);
    }
    const int zoneNumber = zoneIndex + 1;
    // A copy: whatever the chart computes here is not stored anywhere.
    ZoneRecord zone = project.zones[static_cast<std::size_t>(zoneIndex)];
    const DisplayItem displayItem = ItemFromIndex(item);
    const int cellSize =
        ratio > 0 ? 8 * ratio : project.header.displayScale[static_cast<std::size_t>(item)];
    if (cellSize < 1) {
        err << kPrefix << "the project's display scale of item " << item
            << " is not positive; give --ratio\n";
        return kExitBadInput;
    }
    bool methodChanged = false;
    if (!method.empty() && HasRaster(displayItem)) {
        int& mode = displayItem == DisplayItem::ZoneSpectrum ? zone.modeZone : zone.modeSimulated;
        const int wanted = method == "kriging" ? 1 : 0;
        methodChanged = (mode == 1 ? 1 : 0) != wanted;
        mode = wanted;
    }
    if (std::int32_t* zoneScheme = ItemScheme(zone, displayItem);
        zoneScheme != nullptr && scheme >= 0) {
        *zoneScheme = scheme;
    }

    OffscreenGui gui;
    ChartModel model;
    try {
        model = PrepareChart(zone, displayItem, cellSize);
    } catch (const SizeLimitException& e) {
        err << kPrefix << "zone " << zoneNumber << ": " << e.what() << "\n";
        return kExitBadInput;
    }
    if (model.gridAllocFailed || model.contourFailed) {
        err << kPrefix << "not enough memory for the contour map of zone " << zoneNumber << "\n";
        return kExitBadInput;
    }
    const long long pixels = static_cast<long long>(model.extent.Width()) * model.extent.Height();
    if (chartOnly && pixels == 0) {
        err << kPrefix << "zone " << zoneNumber << " has no points to draw\n";
        return kExitBadInput;
    }
    if (HasRaster(displayItem) && pixels > 0 && (methodChanged || !TakeStoredRaster(model, zone))) {
        std::optional<ZoneGrid> grid =
            GridForCommand([&](ProgressSink* progress) { return GridChartRaster(model, progress); },
                           err, kPrefix, zoneNumber);
        if (!grid) {
            return kExitBadInput;
        }
        model.raster = std::make_shared<ZoneGrid>(std::move(*grid));
    }
    const QColor background = render::ChartBackground();
    const QImage image = chartOnly
                             ? render::RenderChartSurface(model, background)
                             : render::RenderChartPage(model, QSize(width, height), background);
    if (image.isNull()) {
        err << kPrefix << "not enough memory for the image\n";
        return kExitBadInput;
    }
    return WriteImage(image, output, bmp, err) ? kExitOk : kExitBadInput;
}

const CommandRegistration kRenderCommand{"render", kRenderSynopsis, RunRender};

}  // namespace
}  // namespace corvane::cli
