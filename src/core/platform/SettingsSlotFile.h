#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The program's small settings files (report, print and display-item
// settings) live in the temporary directory as "<dir><baseName><slot>.ini",
// slot 0 to 99, each beginning with a 30-byte field that holds the file's
// marker text. Readers take the first slot whose marker matches; writers
// always write slot 0.
namespace corvane {

inline constexpr int kSettingsSlotCount = 100;
inline constexpr std::size_t kSettingsMarkerSize = 30;

std::string SettingsSlotPath(const std::string& dir, std::string_view baseName, int slot);

enum class SlotStatus {
    Found,    // `bytes` holds the file of `slot`, whose marker matched
    NoFile,   // slot `slot` has no file: the caller writes its defaults
    NoMatch,  // every slot has a file and none holds the marker
};

struct SlotReadResult {
    SlotStatus status = SlotStatus::NoMatch;
    int slot = -1;
    std::vector<std::uint8_t> bytes;
};

// Looks through the slots in order. A file that exists but cannot be read
// counts as a foreign file. At most `maxBytes` bytes of the found file are
// returned.
SlotReadResult ReadSettingsSlot(const std::string& dir, std::string_view baseName,
                                std::string_view marker, std::size_t maxBytes);

// Writes slot 0 atomically; false with the system's reason in `error`.
bool WriteSettingsSlot(const std::string& dir, std::string_view baseName,
                       std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Whether the marker field at the start of `bytes` holds exactly `marker`
// (the bytes after its terminator carry no meaning).
bool HoldsSettingsMarker(std::span<const std::uint8_t> bytes, std::string_view marker);

// Appends the 30-byte marker field: the text, then NULs.
void AppendSettingsMarker(std::vector<std::uint8_t>& out, std::string_view marker);

}  // namespace corvane
