#include "platform/SettingsSlotFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"

namespace corvane {
namespace {

enum class OpenResult { Opened, Missing, Unreadable };

// Reads up to `maxBytes` bytes of a file.
OpenResult ReadPrefix(const std::string& path, std::size_t maxBytes,
                      std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? OpenResult::Missing : OpenResult::Unreadable;
    }
    bytes.assign(maxBytes, 0);
    std::size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, bytes.data() + got, maxBytes - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ::close(fd);
            return OpenResult::Unreadable;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return OpenResult::Opened;
}

}  // namespace

bool HoldsSettingsMarker(std::span<const std::uint8_t> bytes, std::string_view marker) {
    const std::size_t field = std::min(bytes.size(), kSettingsMarkerSize);
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const char* nul = std::find(begin, begin + field, '\0');
    if (nul == begin + field) {
        // No terminator inside the field: not a marker of ours.
        return false;
    }
    return std::string_view(begin, static_cast<std::size_t>(nul - begin)) == marker;
}

std::string SettingsSlotPath(const std::string& dir, std::string_view baseName, int slot) {
    return dir + std::string(baseName) + std::to_string(slot) + ".ini";
}

SlotReadResult ReadSettingsSlot(const std::string& dir, std::string_view baseName,
                                std::string_view marker, std::size_t maxBytes) {
    SlotReadResult result;
    for (int slot = 0; slot < kSettingsSlotCount; ++slot) {
        std::vector<std::uint8_t> bytes;
        switch (ReadPrefix(SettingsSlotPath(dir, baseName, slot),
                           std::max(maxBytes, kSettingsMarkerSize), bytes)) {
            case OpenResult::Missing:
                result.status = SlotStatus::NoFile;
                result.slot = slot;
                return result;
            case OpenResult::Unreadable:
                continue;
            case OpenResult::Opened:
                break;
        }
        if (HoldsSettingsMarker(bytes, marker)) {
            bytes.resize(std::min(bytes.size(), maxBytes));
            result.status = SlotStatus::Found;
            result.slot = slot;
            result.bytes = std::move(bytes);
            return result;
        }
    }
    return result;
}

bool WriteSettingsSlot(const std::string& dir, std::string_view baseName,
                       std::span<const std::uint8_t> bytes, std::string* error) {
    AtomicFile file(SettingsSlotPath(dir, baseName, 0));
    if (file.Write(bytes.data(), bytes.size()) && file.Commit()) {
        return true;
    }
    if (error) {
        *error = file.Error();
    }
    return false;
}

void AppendSettingsMarker(std::vector<std::uint8_t>& out, std::string_view marker) {
    const std::size_t n = std::min(marker.size(), kSettingsMarkerSize - 1);
    out.insert(out.end(), marker.begin(), marker.begin() + static_cast<std::ptrdiff_t>(n));
    out.insert(out.end(), kSettingsMarkerSize - n, 0);
}

}  // namespace corvane
