#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// The program's small settings files: raw bytes despite the ".ini" name, in
// the temporary directory, named <dir><base><slot>.ini with a slot number
// 0..99. Each starts with a 30-byte marker field (the marker text, a NUL,
// then bytes nobody reads). Readers take the first slot whose marker
// matches; writers always write slot 0.
inline constexpr int kSettingsSlotCount = 100;
inline constexpr std::size_t kSettingsMarkerSize = 30;

// `dir` ends in a separator, as TempDirectory() gives it.
std::string SettingsFilePath(const std::string& dir, const std::string& baseName, int slot);

struct SettingsSlotRead {
    enum class Status {
        Found,     // `bytes` holds the whole file of the first marked slot
        Missing,   // a slot could not be opened before a marked one was found
        NoMarker,  // all slots exist and none carries the marker
    };
    Status status = Status::Missing;
    std::vector<std::uint8_t> bytes;
};

// Tries slot 0, 1, ... in turn: a slot that cannot be opened ends the search,
// a file whose marker text differs (or that is too short to hold one) passes
// on to the next slot.
SettingsSlotRead ReadSettingsSlot(const std::string& dir, const std::string& baseName,
                                  const std::string& marker);

// Writes slot 0 (replacing it whole): the marker field, then `payload`.
// False, with the reason in `error`, when the file could not be written.
bool WriteSettingsSlot(const std::string& dir, const std::string& baseName,
                       const std::string& marker, const std::vector<std::uint8_t>& payload,
                       std::string* error = nullptr);

}  // namespace corvane
