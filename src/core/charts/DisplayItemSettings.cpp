#include "charts/DisplayItemSettings.h"

#include <span>

#include "document/ArchiveReader.h"
#include "document/ArchiveWriter.h"
#include "platform/SettingsFile.h"

namespace corvane {
namespace {

std::vector<std::uint8_t> Payload(const DisplayItemSet& set) {
    MemorySink sink;
    ArchiveWriter w(sink);
    for (std::int32_t f : set.flags) {
        w.WriteInt32(f);
    }
    w.WriteInt32(set.reserved);
    return sink.bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeDisplayItems(const DisplayItemSet& set) {
    std::vector<std::uint8_t> bytes(kSettingsMarkerSize, 0);
    const std::string marker = kDisplayItemsMarker;
    std::copy(marker.begin(), marker.end(), bytes.begin());
    const std::vector<std::uint8_t> payload = Payload(set);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

DisplayItemsLoad LoadDisplayItems(const std::string& dir, DisplayItemSet& set) {
    const SettingsSlotRead read = ReadSettingsSlot(dir, kDisplayItemsBaseName, kDisplayItemsMarker);
    switch (read.status) {
        case SettingsSlotRead::Status::Missing:
            return SaveDisplayItems(dir, set) ? DisplayItemsLoad::WroteDefaults
                                              : DisplayItemsLoad::WriteFailed;
        case SettingsSlotRead::Status::NoMarker:
            return DisplayItemsLoad::NoMarker;
        case SettingsSlotRead::Status::Found:
            break;
    }
    ArchiveReader r(std::span(read.bytes).subspan(kSettingsMarkerSize));
    for (std::int32_t& f : set.flags) {
        if (r.Remaining() >= 4) {
            f = r.ReadInt32();
        }
    }
    if (r.Remaining() >= 4) {
        set.reserved = r.ReadInt32();
    }
    // The contour map is never shown at start-up, whatever was stored.
    set.flags[static_cast<std::size_t>(ItemIndex(DisplayItem::ContourMap))] = 0;
    return DisplayItemsLoad::Loaded;
}

bool SaveDisplayItems(const std::string& dir, const DisplayItemSet& set) {
    return WriteSettingsSlot(dir, kDisplayItemsBaseName, kDisplayItemsMarker, Payload(set));
}

}  // namespace corvane
