#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/Project.h"

namespace corvane {

// What a hand-held instrument holds after a survey, in its own layout: the
// directory (a 16-byte header with the zone count, one 16-byte entry per
// zone) and the point records (grid indices and sign-and-magnitude values),
// all big-endian. Built from a project, it is what a simulated instrument
// serves and what the import must turn back into the project's zones.
class InstrumentImage {
public:
    static constexpr std::size_t kBlockSize = 64;
    // The directory fills blocks 0..251; the point data begin at block 252.
    static constexpr int kDirectoryBlocks = 252;
    static constexpr int kFirstDataBlock = 252;
    static constexpr int kDirectoryCapacity =
        static_cast<int>((kDirectoryBlocks * kBlockSize - 16) / 16);  // 1007 zones

    // Builds the image of the project's zones. Fails (with `error`) when a
    // count does not fit the instrument's fields: more than 1008 zones or
    // more than 65535 points in a zone.
    static bool FromProject(const Project& project, InstrumentImage& image,
                            std::string* error = nullptr);
    // An image from raw bytes in the transferred-data layout, taken as they
    // are (tests forge broken ones this way).
    static InstrumentImage FromBytes(std::vector<std::uint8_t> directory,
                                     std::vector<std::uint8_t> points);

    const std::vector<std::uint8_t>& Directory() const { return directory_; }
    const std::vector<std::uint8_t>& Points() const { return points_; }

    // Directory and points back to back: the transferred-data layout.
    std::vector<std::uint8_t> FileBytes() const;
    // The serial answer: FileBytes() (a built image carries "QM" in front and
    // the total length in bytes 6 and 7). Empty when longer than 65535 bytes.
    std::vector<std::uint8_t> SerialFrame() const;
    // The 64-byte blocks as the USB exchange reads them: the directory padded
    // to 252 blocks (entries beyond the 1007 that fit are lost), then the
    // point data.
    std::vector<std::uint8_t> Memory() const;

private:
    std::vector<std::uint8_t> directory_;
    std::vector<std::uint8_t> points_;
};

// The four zone-number digits of a zone name: its leading run of up to four
// characters 0-9, A-Z (a-z taken as A-Z), right-aligned with zeros, each as
// its value 0..35.
std::array<std::uint8_t, 4> ZoneNumberDigits(const std::string& utf8Name);

}  // namespace corvane
