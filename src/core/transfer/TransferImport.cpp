#include "transfer/TransferImport.h"

#include <algorithm>

#include "assessment/ZoneStatistics.h"
#include "platform/FileUtil.h"
#include "transfer/TransferTexts.h"

namespace corvane {
namespace {

std::uint16_t BigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

// The selection and tick state the document wants after any import, also a
// broken one: the zones were replaced either way.
void FinishSelection(Project& project) {
    project.currentZone = project.zones.empty() ? -1 : 0;
    project.CountTickedZones();
}

void ComputeAllStats(Project& project) {
    for (ZoneRecord& zone : project.zones) {
        if (!zone.points.empty()) {
            ComputeZoneStats(zone, project.header);
        }
    }
}

}  // namespace

const char* ImportStatusText(ImportStatus status) {
    switch (status) {
        case ImportStatus::OpenFailed:
            return kOpenTempFileFailedText;
        case ImportStatus::ReceiveError:
            return kReceiveErrorText;
        case ImportStatus::Ok:
        case ImportStatus::Empty:
            break;
    }
    return nullptr;
}

char ZoneNumberChar(std::uint8_t value) {
    if (value <= 9) {
        return static_cast<char>('0' + value);
    }
    if (value <= 35) {
        return static_cast<char>('A' + (value - 10));
    }
    return '0';
}

std::int32_t TransferValue(std::uint16_t raw, std::int32_t testType) {
    std::int32_t v = raw;
    if (v > 32767) {
        v = -(v & 32767);
    }
    v = std::clamp(v, -kTransferValueLimit, kTransferValueLimit);
    return testType != kPotentialTest ? -v : v;
}

ImportStatus ImportTransferData(std::span<const std::uint8_t> bytes, Project& project) {
    project.FreeZones();
    // A file shorter than its header, its directory or its point records is a
    // broken transfer: the reads stop there instead of inventing data, and
    // the user is told, as for a bad index.
    if (bytes.size() < kTransferHeaderSize) {
        FinishSelection(project);
        return ImportStatus::ReceiveError;
    }
    const int zoneCount = BigEndian16(bytes.data() + 4);
    if (zoneCount > kTransferLimit) {
        FinishSelection(project);
        return ImportStatus::ReceiveError;
    }
    project.header.Reset();
    if (zoneCount < 1) {
        FinishSelection(project);
        return ImportStatus::Empty;
    }

    const std::size_t pointBase = kTransferHeaderSize + kTransferEntrySize * zoneCount;
    // Point arrays are sized from the announced counts only as far as the file
    // holds records for them, so a forged count cannot make us allocate
    // gigabytes for a few bytes of input.
    std::size_t recordsLeft =
        bytes.size() > pointBase ? (bytes.size() - pointBase) / kTransferPointSize : 0;
    std::vector<int> announced;
    project.zones.reserve(static_cast<std::size_t>(zoneCount));
    for (int k = 0; k < zoneCount; ++k) {
        const std::size_t at = kTransferHeaderSize + kTransferEntrySize * k;
        if (at + kTransferEntrySize > bytes.size()) {
            ComputeAllStats(project);
            FinishSelection(project);
            return ImportStatus::ReceiveError;
        }
        const std::uint8_t* e = bytes.data() + at;
        ZoneRecord zone;
        const char name[5] = {ZoneNumberChar(e[0]), ZoneNumberChar(e[1]), ZoneNumberChar(e[2]),
                              ZoneNumberChar(e[3]), '\0'};
        zone.zoneName.SetGbk(name);
        zone.testType = e[4];
        zone.spacingX = std::max<int>(e[5], 1);
        zone.spacingY = std::max<int>(e[6], 1);
        zone.temperature = e[7];
        const int count = BigEndian16(e + 11);
        announced.push_back(count);
        const std::size_t fits = std::min<std::size_t>(count, recordsLeft);
        zone.points.reserve(fits);
        recordsLeft -= fits;
        project.zones.push_back(std::move(zone));
    }

    // Each zone holds exactly the points that were read: a fault leaves the
    // points before it and no zero-filled placeholders after it.
    std::size_t pos = pointBase;
    ImportStatus status = ImportStatus::Ok;
    for (int k = 0; k < zoneCount && status == ImportStatus::Ok; ++k) {
        ZoneRecord& zone = project.zones[static_cast<std::size_t>(k)];
        for (int i = 0; i < announced[static_cast<std::size_t>(k)]; ++i) {
            if (pos + kTransferPointSize > bytes.size()) {
                status = ImportStatus::ReceiveError;
                break;
            }
            const std::uint8_t* p = bytes.data() + pos;
            const int xIndex = BigEndian16(p);
            const int yIndex = BigEndian16(p + 2);
            if (xIndex > kTransferLimit || yIndex > kTransferLimit) {
                status = ImportStatus::ReceiveError;
                break;
            }
            zone.points.push_back({xIndex * zone.spacingX, yIndex * zone.spacingY,
                                   TransferValue(BigEndian16(p + 4), zone.testType)});
            pos += kTransferPointSize;
        }
    }
    ComputeAllStats(project);
    FinishSelection(project);
    return status;
}

ImportStatus ImportTransferFile(const std::filesystem::path& path, Project& project,
                                std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) {
        return ImportStatus::OpenFailed;
    }
    return ImportTransferData(bytes, project);
}

}  // namespace corvane
