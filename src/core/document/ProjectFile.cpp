#include "document/ProjectFile.h"

#include <algorithm>
#include <cstring>

#include "assessment/ZoneStatistics.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtil.h"

namespace corvane {
namespace {

constexpr std::size_t kMagicFieldSize = 15;
constexpr std::size_t kGridHeadSize = 16;
// The bytes of a zone record that follow its contour levels when the zone
// has no segments, points or rasters: schemeZone, segmentCount.
constexpr std::size_t kZoneBytesAfterLevels = 8;
// ... and those after the segments: modeZone, schemeSimulated, modeSimulated,
// reserved block, two raster heads.
constexpr std::size_t kZoneBytesAfterSegments = 12 + kReservedSize + 2 * kGridHeadSize;

template <std::size_t N>
void WriteText(ArchiveWriter& out, const FixedText<N>& t) {
    out.WriteBytes(t.bytes.data(), N);
}

template <std::size_t N>
void ReadText(ArchiveReader& in, FixedText<N>& t) {
    in.ReadBytes(t.bytes.data(), N);
}

// The header's reserved block starts with a tag and the electrode code when the
// project was measured against another electrode than copper/copper-sulphate.
// Older readers skip the block; a copper/copper-sulphate project keeps it all
// zeros, so its file is the same as before the electrode existed.
constexpr char kElectrodeTag[8] = {'C', 'V', 'R', 'E', 'F', 'E', 'L', '1'};

void WriteHeaderReserved(ArchiveWriter& out, ReferenceElectrode electrode) {
    std::size_t used = 0;
    if (electrode != ReferenceElectrode::CopperSulphate) {
        out.WriteBytes(kElectrodeTag, sizeof kElectrodeTag);
        out.WriteInt32(static_cast<std::int32_t>(electrode));
        used = sizeof kElectrodeTag + 4;
    }
    out.WriteZeros(kReservedSize - used);
}

ReferenceElectrode ReadHeaderReserved(ArchiveReader& in) {
    char tag[sizeof kElectrodeTag] = {};
    in.ReadBytes(tag, sizeof tag);
    const std::int32_t code = in.ReadInt32();
    in.Skip(kReservedSize - sizeof tag - 4);
    if (std::memcmp(tag, kElectrodeTag, sizeof tag) == 0 && IsElectrodeCode(code)) {
        return static_cast<ReferenceElectrode>(code);
    }
    return ReferenceElectrode::CopperSulphate;
}

void WriteCriteria(ArchiveWriter& out, const CorrosionCriteria& c) {
    out.WriteInt32(c.levelCount);
    for (std::int32_t v : c.threshold) {
        out.WriteInt32(v);
    }
    for (std::int32_t v : c.probability) {
        out.WriteInt32(v);
    }
    for (const auto& t : c.text) {
        WriteText(out, t);
    }
}

void ReadCriteria(ArchiveReader& in, CorrosionCriteria& c) {
    c.levelCount = in.ReadInt32();
    for (std::int32_t& v : c.threshold) {
        v = in.ReadInt32();
    }
    for (std::int32_t& v : c.probability) {
        v = in.ReadInt32();
    }
    for (auto& t : c.text) {
        ReadText(in, t);
    }
}

void WriteFloats(ArchiveWriter& out, const std::vector<float>& values) {
    out.WriteInt32(static_cast<std::int32_t>(values.size()));
    for (float v : values) {
        out.WriteFloat(v);
    }
}

void WriteGrid(ArchiveWriter& out, const ZoneGrid& g) {
    // A raster whose cells do not match its size is not written: the reader
    // would take the head's size as the truth.
    const bool holds = !g.Empty() && g.cols > 0 && g.rows > 0 &&
                       g.data.size() == static_cast<std::size_t>(g.cols) * g.rows;
    if (!holds) {
        out.WriteZeros(kGridHeadSize);
        return;
    }
    out.WriteInt32(g.cols);
    out.WriteInt32(g.rows);
    out.WriteFloat(g.aux1);
    out.WriteFloat(g.aux2);
    for (float v : g.data) {
        out.WriteFloat(v);
    }
}

// Whether `count` items of `itemSize` bytes, followed by at least `after`
// bytes, fit in what is left of the file. Checked before anything is
// allocated, so a hostile count costs nothing.
bool Fits(const ArchiveReader& in, std::int64_t count, std::size_t itemSize, std::size_t after) {
    if (count < 0) {
        return false;
    }
    const std::size_t remaining = in.Remaining();
    if (after > remaining) {
        return false;
    }
    return static_cast<std::uint64_t>(count) <= (remaining - after) / itemSize;
}

bool ReadFloats(ArchiveReader& in, std::vector<float>& values, std::size_t after) {
    const std::int32_t count = in.ReadInt32();
    if (in.Failed()) {
        return false;
    }
    if (count <= 0) {
        return true;  // no values follow a count of 0 or less
    }
    if (!Fits(in, count, 4, after)) {
        return false;
    }
    values.resize(static_cast<std::size_t>(count));
    for (float& v : values) {
        v = in.ReadFloat();
    }
    return !in.Failed();
}

bool ReadGrid(ArchiveReader& in, ZoneGrid& g, std::size_t after) {
    g.Clear();
    const std::int32_t cols = in.ReadInt32();
    const std::int32_t rows = in.ReadInt32();
    const float aux1 = in.ReadFloat();
    const float aux2 = in.ReadFloat();
    if (in.Failed()) {
        return false;
    }
    if (cols <= 0 || rows <= 0) {
        return true;
    }
    const std::int64_t cells = static_cast<std::int64_t>(cols) * rows;
    if (!Fits(in, cells, 4, after)) {
        return false;
    }
    g.cols = cols;
    g.rows = rows;
    g.aux1 = aux1;
    g.aux2 = aux2;
    g.data.resize(static_cast<std::size_t>(cells));
    for (float& v : g.data) {
        v = in.ReadFloat();
    }
    return !in.Failed();
}

// Reads one zone record; `zonesAfter` more zones must still fit behind it.
bool ReadZone(ArchiveReader& in, ZoneRecord& z, std::int64_t zonesAfter) {
    const std::size_t tail = static_cast<std::size_t>(zonesAfter) * kEmptyZoneSize;
    z.testType = in.ReadInt32();
    ReadText(in, z.zoneName);
    ReadText(in, z.zoneDesc);
    std::uint8_t tick = 0;
    in.ReadBytes(&tick, 1);
    z.ticked = tick;
    const std::int32_t pointCount = in.ReadInt32();
    z.spacingX = in.ReadInt32();
    z.spacingY = in.ReadInt32();
    z.rangeHigh = in.ReadInt32();
    z.rangeLow = in.ReadInt32();
    z.temperature = in.ReadInt32();
    z.schemeData = in.ReadInt32();
    z.schemeContour = in.ReadInt32();
    if (!ReadFloats(in, z.contourLevels, kZoneBytesAfterLevels + kZoneBytesAfterSegments + tail)) {
        return false;
    }
    z.schemeZone = in.ReadInt32();
    if (!ReadFloats(in, z.segments, kZoneBytesAfterSegments + tail)) {
        return false;
    }
    z.modeZone = in.ReadInt32();
    z.schemeSimulated = in.ReadInt32();
    z.modeSimulated = in.ReadInt32();
    in.Skip(kReservedSize);
    if (in.Failed() || pointCount < 0 || pointCount > kMaxPoints ||
        !Fits(in, pointCount, kPointSize, 2 * kGridHeadSize + tail)) {
        return false;
    }
    z.points.resize(static_cast<std::size_t>(pointCount));
    for (PointRecord& p : z.points) {
        p.x = in.ReadInt32();
        p.y = in.ReadInt32();
        p.potential = in.ReadInt32();
        in.Skip(kReservedSize);
    }
    if (in.Failed()) {
        return false;
    }
    return ReadGrid(in, z.grid1, kGridHeadSize + tail) && ReadGrid(in, z.grid2, tail);
}

void WriteZones(ByteSink& sink, const Project& project, bool tickedOnly) {
    ArchiveWriter out(sink);
    int count = project.ZoneCount();
    if (tickedOnly) {
        count = static_cast<int>(std::count_if(project.zones.begin(), project.zones.end(),
                                               [](const ZoneRecord& z) { return z.ticked != 0; }));
    }
    WriteHeader(out, project, count);
    for (int i = 0; i < project.ZoneCount(); ++i) {
        if (!tickedOnly || project.zones[static_cast<std::size_t>(i)].ticked != 0) {
            WriteZone(out, project, i);
        }
    }
}

std::vector<std::uint8_t> StoreZones(const Project& project, bool tickedOnly) {
    MemorySink sink;
    WriteZones(sink, project, tickedOnly);
    return std::move(sink.bytes);
}

// The reader refuses more than 20000 zones or points per zone, so a project
// beyond that (an instrument can send more) must not be saved as if it could
// be opened again. Only the zones that go into the file count: a select-save
// of small zones is not refused because of a large zone left out.
std::string CheckLoadable(const Project& project, bool tickedOnly) {
    auto written = [&](const ZoneRecord& z) { return !tickedOnly || z.ticked != 0; };
    const auto zoneCount = std::count_if(project.zones.begin(), project.zones.end(), written);
    if (zoneCount > kMaxZones) {
        return "a project file holds at most " + std::to_string(kMaxZones) +
               " zones, this one has " + std::to_string(zoneCount);
    }
    for (int i = 0; i < project.ZoneCount(); ++i) {
        if (!written(project.zones[static_cast<std::size_t>(i)])) {
            continue;
        }
        const int n = project.zones[static_cast<std::size_t>(i)].PointCount();
        if (n > kMaxPoints) {
            return "zone " + std::to_string(i + 1) + " has " + std::to_string(n) +
                   " points; a project file holds at most " + std::to_string(kMaxPoints) +
                   " per zone";
        }
    }
    return {};
}

SaveResult SaveZones(const std::filesystem::path& path, const Project& project, bool tickedOnly) {
    if (std::string problem = CheckLoadable(project, tickedOnly); !problem.empty()) {
        return {false, std::move(problem)};
    }
    AtomicFile file(path);
    WriteZones(file, project, tickedOnly);
    if (!file.Commit()) {
        return {false, file.Error()};
    }
    return {true, {}};
}

}  // namespace

void WriteHeader(ArchiveWriter& out, const Project& project, int count) {
    char magic[kMagicFieldSize] = {};
    std::memcpy(magic, kProjectMagic, sizeof kProjectMagic);
    out.WriteBytes(magic, sizeof magic);
    out.WriteInt16(kProjectVersion);
    out.WriteInt32(count >= 0 ? count : project.ZoneCount());
    const ProjectHeader& h = project.header;
    WriteText(out, h.member.memberName);
    WriteText(out, h.member.memberDesc);
    out.WriteInt32(h.member.testYear);
    out.WriteInt32(h.member.testMonth);
    out.WriteInt32(h.member.testDay);
    for (const CorrosionCriteria& c : h.criteria) {
        WriteCriteria(out, c);
    }
    for (std::int32_t s : h.displayScale) {
        out.WriteInt32(s);
    }
    WriteHeaderReserved(out, h.electrode);
}

void WriteZone(ArchiveWriter& out, const Project& project, int index) {
    if (!project.HasZone(index)) {
        return;
    }
    const ZoneRecord& z = project.zones[static_cast<std::size_t>(index)];
    out.WriteInt32(z.testType);
    WriteText(out, z.zoneName);
    WriteText(out, z.zoneDesc);
    const auto tick = static_cast<std::uint8_t>(z.ticked);
    out.WriteBytes(&tick, 1);
    out.WriteInt32(z.PointCount());
    out.WriteInt32(z.spacingX);
    out.WriteInt32(z.spacingY);
    out.WriteInt32(z.rangeHigh);
    out.WriteInt32(z.rangeLow);
    out.WriteInt32(z.temperature);
    out.WriteInt32(z.schemeData);
    out.WriteInt32(z.schemeContour);
    WriteFloats(out, z.contourLevels);
    out.WriteInt32(z.schemeZone);
    WriteFloats(out, z.segments);
    out.WriteInt32(z.modeZone);
    out.WriteInt32(z.schemeSimulated);
    out.WriteInt32(z.modeSimulated);
    out.WriteZeros(kReservedSize);
    for (const PointRecord& p : z.points) {
        out.WriteInt32(p.x);
        out.WriteInt32(p.y);
        out.WriteInt32(p.potential);
        out.WriteZeros(kReservedSize);
    }
    WriteGrid(out, z.grid1);
    WriteGrid(out, z.grid2);
}

LoadStatus ReadHeader(ArchiveReader& in, Project& project) {
    char magic[kMagicFieldSize] = {};
    const std::size_t available = std::min(in.Remaining(), kMagicFieldSize);
    in.ReadBytes(magic, available);
    // Only the magic and its NUL count; the six bytes after them are ignored.
    // A short file whose bytes do not even start like the magic is not ours;
    // one that does is a damaged project.
    const std::size_t compared = std::min(available, sizeof kProjectMagic);
    if (std::memcmp(magic, kProjectMagic, compared) != 0) {
        return LoadStatus::NotProjectFile;
    }
    in.Skip(kMagicFieldSize - available);
    const std::int16_t version = in.ReadInt16();
    if (in.Failed()) {
        return LoadStatus::ReadError;
    }
    if (version != kProjectVersion) {
        return LoadStatus::NotProjectFile;
    }
    project.FreeZones();
    return LoadStatus::Ok;
}

LoadStatus ReadBody(ArchiveReader& in, Project& project) {
    const std::int32_t zoneCount = in.ReadInt32();
    ProjectHeader& h = project.header;
    ReadText(in, h.member.memberName);
    ReadText(in, h.member.memberDesc);
    h.member.testYear = in.ReadInt32();
    h.member.testMonth = in.ReadInt32();
    h.member.testDay = in.ReadInt32();
    for (CorrosionCriteria& c : h.criteria) {
        ReadCriteria(in, c);
    }
    for (std::int32_t& s : h.displayScale) {
        s = in.ReadInt32();
    }
    h.electrode = ReadHeaderReserved(in);
    if (in.Failed() || zoneCount < 0 || zoneCount > kMaxZones || !project.zones.empty() ||
        !Fits(in, zoneCount, kEmptyZoneSize, 0)) {
        return LoadStatus::ReadError;
    }
    project.zones.reserve(static_cast<std::size_t>(zoneCount));
    for (std::int32_t i = 0; i < zoneCount; ++i) {
        ZoneRecord zone;
        if (!ReadZone(in, zone, zoneCount - i - 1)) {
            return LoadStatus::ReadError;
        }
        ComputeZoneStats(zone, h);
        project.zones.push_back(std::move(zone));
    }
    return LoadStatus::Ok;
}

LoadStatus LoadProject(std::span<const std::uint8_t> bytes, Project& project) {
    ArchiveReader in(bytes);
    LoadStatus status = ReadHeader(in, project);
    if (status != LoadStatus::Ok) {
        return status;
    }
    status = ReadBody(in, project);
    project.currentZone = (status == LoadStatus::Ok && !project.zones.empty()) ? 0 : -1;
    project.CountTickedZones();
    return status;
}

LoadStatus LoadProjectFile(const std::filesystem::path& path, Project& project,
                           std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) {
        return LoadStatus::OpenFailed;
    }
    return LoadProject(bytes, project);
}

std::vector<std::uint8_t> StoreProject(const Project& project) {
    return StoreZones(project, false);
}

std::vector<std::uint8_t> StoreTickedZones(const Project& project) {
    return StoreZones(project, true);
}

SaveResult SaveProjectFile(const std::filesystem::path& path, const Project& project) {
    return SaveZones(path, project, false);
}

SaveResult SaveTickedZonesFile(const std::filesystem::path& path, const Project& project) {
    return SaveZones(path, project, true);
}

}  // namespace corvane
