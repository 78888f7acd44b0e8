#include "charts/DisplayItemSettings.h"

#include <algorithm>

#include "document/ArchiveReader.h"
#include "document/ArchiveWriter.h"
#include "platform/SettingsSlotFile.h"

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

SettingsSlotFile DisplayItemsFile(const std::string& dir) {
    return SettingsSlotFile(dir, kDisplayItemsBaseName, kDisplayItemsMarker);
}

}  // namespace

std::vector<std::uint8_t> EncodeDisplayItems(const DisplayItemSet& set) {
    std::vector<std::uint8_t> bytes(SettingsSlotFile::kMarkerSize, 0);
    const std::string marker = kDisplayItemsMarker;
    std::copy(marker.begin(), marker.end(), bytes.begin());
    const std::vector<std::uint8_t> payload = Payload(set);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

DisplayItemsLoad LoadDisplayItems(const std::string& dir, DisplayItemSet& set) {
    std::vector<std::uint8_t> content;
    switch (DisplayItemsFile(dir).Read(kDisplayItemsFileSize - SettingsSlotFile::kMarkerSize,
                                       content)) {
        case SettingsSlotFile::ReadStatus::Missing:
            return SaveDisplayItems(dir, set) ? DisplayItemsLoad::WroteDefaults
                                              : DisplayItemsLoad::WriteFailed;
        case SettingsSlotFile::ReadStatus::NoMarker:
            return DisplayItemsLoad::NoMarker;
        case SettingsSlotFile::ReadStatus::Found:
            break;
    }
    ArchiveReader r(content);
    for (std::int32_t& f : set.flags) {
        f = r.ReadInt32();
    }
    set.reserved = r.ReadInt32();
    // The contour map is never shown at start-up, whatever was stored.
    set.flags[static_cast<std::size_t>(ItemIndex(DisplayItem::ContourMap))] = 0;
    return DisplayItemsLoad::Loaded;
}

bool SaveDisplayItems(const std::string& dir, const DisplayItemSet& set) {
    return DisplayItemsFile(dir).Write(Payload(set));
}

}  // namespace corvane
