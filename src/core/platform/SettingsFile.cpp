#include "platform/SettingsFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/AtomicFile.h"

namespace corvane {

std::string SettingsFilePath(const std::string& dir, const std::string& baseName, int slot) {
    return dir + baseName + std::to_string(slot) + ".ini";
}

SettingsSlotRead ReadSettingsSlot(const std::string& dir, const std::string& baseName,
                                  const std::string& marker) {
    SettingsSlotRead result;
    for (int slot = 0; slot < kSettingsSlotCount; ++slot) {
        std::ifstream in(SettingsFilePath(dir, baseName, slot), std::ios::binary);
        if (!in) {
            result.status = SettingsSlotRead::Status::Missing;
            return result;
        }
        char field[kSettingsMarkerSize] = {};
        in.read(field, sizeof field);
        if (in.gcount() != static_cast<std::streamsize>(sizeof field)) {
            continue;
        }
        const std::size_t length = strnlen(field, sizeof field);
        if (std::string(field, length) != marker) {
            continue;
        }
        result.bytes.assign(field, field + sizeof field);
        char buffer[256];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            result.bytes.insert(result.bytes.end(), buffer, buffer + in.gcount());
        }
        result.status = SettingsSlotRead::Status::Found;
        return result;
    }
    result.status = SettingsSlotRead::Status::NoMarker;
    return result;
}

bool WriteSettingsSlot(const std::string& dir, const std::string& baseName,
                       const std::string& marker, const std::vector<std::uint8_t>& payload,
                       std::string* error) {
    std::vector<std::uint8_t> bytes(kSettingsMarkerSize, 0);
    std::memcpy(bytes.data(), marker.data(), std::min(marker.size(), kSettingsMarkerSize - 1));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    AtomicFile file(SettingsFilePath(dir, baseName, 0));
    if (file.Write(bytes.data(), bytes.size()) && file.Commit()) {
        return true;
    }
    if (error != nullptr) {
        *error = file.Error();
    }
    return false;
}

}  // namespace corvane
