#include "platform/SettingsSlotFile.h"

#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/FileUtil.h"

namespace corvane {

SettingsSlotFile::SettingsSlotFile(std::string directory, std::string baseName, std::string marker)
    : directory_(std::move(directory)), baseName_(std::move(baseName)), marker_(std::move(marker)) {
    // The marker and its terminator must fit the field.
    if (marker_.size() >= kMarkerSize) {
        marker_.resize(kMarkerSize - 1);
    }
}

std::string SettingsSlotFile::SlotPath(int slot) const {
    return directory_ + baseName_ + std::to_string(slot) + ".ini";
}

SettingsSlotFile::ReadStatus SettingsSlotFile::ReadFile(const std::string& path,
                                                        std::size_t contentSize,
                                                        std::vector<std::uint8_t>& content) const {
    // The temporary directory is shared: a pipe or a device put there under a
    // slot's name is passed over instead of being waited for.
    std::vector<std::uint8_t> record;
    std::string error;
    if (!ReadFileStart(path, kMarkerSize + contentSize, record, &error)) {
        return error == std::strerror(ENOENT) ? ReadStatus::Missing : ReadStatus::NoMarker;
    }
    if (record.size() != kMarkerSize + contentSize ||
        std::memcmp(record.data(), marker_.data(), marker_.size()) != 0 ||
        record[marker_.size()] != 0) {
        return ReadStatus::NoMarker;
    }
    content.assign(record.begin() + kMarkerSize, record.end());
    return ReadStatus::Found;
}

SettingsSlotFile::ReadStatus SettingsSlotFile::Read(std::size_t contentSize,
                                                    std::vector<std::uint8_t>& content) const {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const ReadStatus status = ReadFile(SlotPath(slot), contentSize, content);
        if (status != ReadStatus::NoMarker) {
            return status;
        }
    }
    return ReadStatus::NoMarker;
}

bool SettingsSlotFile::Write(const std::vector<std::uint8_t>& content, std::string* error) const {
    std::vector<std::uint8_t> record(kMarkerSize, 0);
    std::memcpy(record.data(), marker_.data(), marker_.size());
    record.insert(record.end(), content.begin(), content.end());
    AtomicFile file(SlotPath(0));
    if (file.Write(record.data(), record.size()) && file.Commit()) {
        return true;
    }
    if (error) {
        *error = file.Error();
    }
    return false;
}

}  // namespace corvane
