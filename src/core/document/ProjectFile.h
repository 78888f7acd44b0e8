#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "document/ArchiveReader.h"
#include "document/ArchiveWriter.h"
#include "document/Project.h"

// The .xsy project file: a header of raw little-endian fields followed by the
// zone records, each with its points and stored rasters.
namespace corvane {

inline constexpr char kProjectMagic[] = "HVRL.XS.";
inline constexpr std::int16_t kProjectVersion = 1;
inline constexpr std::size_t kHeaderSize = 2697;
inline constexpr std::size_t kCriteriaSize = 1188;
inline constexpr std::size_t kEmptyZoneSize = 357;
inline constexpr std::size_t kPointSize = 212;
inline constexpr std::size_t kReservedSize = 200;
inline constexpr int kMaxZones = 20000;
inline constexpr int kMaxPoints = 20000;

// The user-facing texts of loading and select-saving.
inline constexpr char kReadErrorText[] = "读数据错误！请将该软件重新运行！";
inline constexpr char kSelectZonesText[] = "请选择要保存的测区！";
inline constexpr char kFileOpenFailedText[] = "文件打开失败!";

enum class LoadStatus {
    Ok,
    NotProjectFile,  // wrong magic or version: nothing was changed
    ReadError,       // damaged or short file: zones read before the fault stay
    OpenFailed,      // the file could not be read at all
};

// Writes the magic, version, zone count (`count` when >= 0, else the
// project's), the header fields and the reserved block.
void WriteHeader(ArchiveWriter& out, const Project& project, int count);
// Writes one zone record; does nothing for an index that is not a zone.
void WriteZone(ArchiveWriter& out, const Project& project, int index);

// Checks magic and version; on success drops the project's zones.
LoadStatus ReadHeader(ArchiveReader& in, Project& project);
// Reads header fields and zones into a project whose zones were dropped;
// every zone gets its statistics.
LoadStatus ReadBody(ArchiveReader& in, Project& project);

// The whole load of a file image: header, body, then the selection and the
// tick count as the document wants them after a load.
LoadStatus LoadProject(std::span<const std::uint8_t> bytes, Project& project);
// Reads the file and loads it; `error` receives the system's reason when the
// file cannot be read.
LoadStatus LoadProjectFile(const std::filesystem::path& path, Project& project,
                           std::string* error = nullptr);

// The file image of the whole project, and of its ticked zones only.
std::vector<std::uint8_t> StoreProject(const Project& project);
std::vector<std::uint8_t> StoreTickedZones(const Project& project);

struct SaveResult {
    bool ok = false;
    std::string error;  // the system's reason when !ok
};

// Saves atomically: the old file stays intact unless the new one was written
// completely.
SaveResult SaveProjectFile(const std::filesystem::path& path, const Project& project);
// Select-save: a file of the ticked zones only (tickedZoneCount must be
// current; the caller refuses when it is 0).
SaveResult SaveTickedZonesFile(const std::filesystem::path& path, const Project& project);

}  // namespace corvane
