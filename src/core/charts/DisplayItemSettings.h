#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/DisplayItem.h"
#include "platform/SettingsSlotFile.h"

namespace corvane {

// Which display items are shown, held by the application for the whole run
// and kept between runs in "QMT1_0DispItemSet%d.ini": the marker field, the
// six flags (1 shown, 0 hidden) and a seventh value that is only carried
// through, all little-endian 32-bit (58 bytes).
struct DisplayItemSet {
    std::array<std::int32_t, kDisplayItemCount> flags{1, 1, 1, 0, 0, 0};
    std::int32_t reserved = 0;

    bool Shown(DisplayItem item) const {
        return flags[static_cast<std::size_t>(ItemIndex(item))] == 1;
    }
    friend bool operator==(const DisplayItemSet&, const DisplayItemSet&) = default;
};

inline constexpr char kDisplayItemsBaseName[] = "QMT1_0DispItemSet";
inline constexpr char kDisplayItemsMarker[] = "RIVUDURAD_QMT10_DISP";
inline constexpr std::size_t kDisplayItemsFileSize = 58;

enum class DisplayItemsLoad {
    Loaded,         // read from the first marked slot
    WroteDefaults,  // no marked slot before a missing one: `set` was written to slot 0
    WriteFailed,    // as WroteDefaults, but slot 0 could not be written
    NoMarker,       // all slots hold other files: `set` is left alone
};

// Reads the set from the directory (ending in a separator); a file too short
// for the whole record counts as another program's. The contour map's
// stored flag is not honoured: that item always starts hidden.
DisplayItemsLoad LoadDisplayItems(const std::string& dir, DisplayItemSet& set);

// Writes slot 0; false when the file could not be written.
bool SaveDisplayItems(const std::string& dir, const DisplayItemSet& set);

// The file's bytes.
std::vector<std::uint8_t> EncodeDisplayItems(const DisplayItemSet& set);

}  // namespace corvane
