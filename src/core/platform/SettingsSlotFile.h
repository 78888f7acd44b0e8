#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// What the settings dialogs say when the slots cannot be read or slot 0
// cannot be written.
inline constexpr char kReadSettingsFailedText[] = "读设置文件失败！";
inline constexpr char kWriteSettingsFailedText[] = "写设置文件失败！";

// A small settings file of raw bytes in the user's temporary directory,
// named "<directory><baseName><n>.ini" for the slots n = 0..99, starting with
// a 30-byte field that holds a NUL-terminated marker (the bytes after its NUL
// do not count). Readers take the first slot whose marker matches; writers
// always write slot 0. Other slots may be left by other copies of the
// program and are only ever read.
class SettingsSlotFile {
public:
    static constexpr int kSlotCount = 100;
    static constexpr std::size_t kMarkerSize = 30;

    enum class ReadStatus {
        Found,     // `content` holds the record of the first slot with the marker
        Missing,   // the scan reached a slot that does not exist
        NoMarker,  // no slot up to 99 holds the marker with a whole record
    };

    // `directory` ends in a separator (TempDirectory()).
    SettingsSlotFile(std::string directory, std::string baseName, std::string marker);

    std::string SlotPath(int slot) const;

    // Reads one file: Found when it starts with the marker field followed by
    // at least `contentSize` bytes (which go to `content`), Missing when it
    // does not exist, NoMarker for anything else.
    ReadStatus ReadFile(const std::string& path, std::size_t contentSize,
                        std::vector<std::uint8_t>& content) const;

    // Scans the slots from 0 with ReadFile; the first missing slot ends the
    // scan, a slot that exists without the marker is passed over.
    ReadStatus Read(std::size_t contentSize, std::vector<std::uint8_t>& content) const;

    // Replaces slot 0 with the marker field followed by `content`; the old
    // file stays whole when writing fails. False with the reason in `error`.
    bool Write(const std::vector<std::uint8_t>& content, std::string* error = nullptr) const;

private:
    std::string directory_;
    std::string baseName_;
    std::string marker_;
};

}  // namespace corvane
