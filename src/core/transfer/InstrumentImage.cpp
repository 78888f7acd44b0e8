#include "transfer/InstrumentImage.h"

#include <algorithm>

#include "transfer/TransferImport.h"

namespace corvane {
namespace {

void PutBigEndian16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    p[1] = static_cast<std::uint8_t>(v & 0xFF);
}

std::uint8_t ClampByte(int v, int low) {
    return static_cast<std::uint8_t>(std::clamp(v, low, 255));
}

std::uint16_t GridIndex(int position, int spacing) {
    const int index = spacing > 0 ? position / spacing : position;
    return static_cast<std::uint16_t>(std::clamp(index, 0, 65535));
}

// The inverse of the import's decoding: a gradient zone's value is stored
// negated, and the magnitude fills 15 bits.
std::uint16_t SignMagnitude(std::int32_t value, std::int32_t testType) {
    std::int64_t v = value;
    if (testType != kPotentialTest) {
        v = -v;
    }
    const std::uint16_t magnitude =
        static_cast<std::uint16_t>(std::min<std::int64_t>(v < 0 ? -v : v, 32767));
    return v < 0 ? static_cast<std::uint16_t>(0x8000 | magnitude) : magnitude;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

std::array<std::uint8_t, 4> ZoneNumberDigits(const std::string& utf8Name) {
    std::vector<std::uint8_t> run;
    for (char c : utf8Name) {
        const int d = DigitValue(c);
        if (d < 0 || run.size() == 4) {
            break;
        }
        run.push_back(static_cast<std::uint8_t>(d));
    }
    std::array<std::uint8_t, 4> digits{};
    std::copy(run.begin(), run.end(), digits.begin() + static_cast<std::ptrdiff_t>(4 - run.size()));
    return digits;
}

bool InstrumentImage::FromProject(const Project& project, InstrumentImage& image,
                                  std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    const std::size_t n = project.zones.size();
    if (n > static_cast<std::size_t>(kTransferLimit)) {
        return fail("an instrument holds at most 1008 zones");
    }
    std::vector<std::uint8_t> directory(16 + 16 * n, 0);
    std::vector<std::uint8_t> points;
    PutBigEndian16(directory.data() + 4, static_cast<std::uint32_t>(n));
    for (std::size_t k = 0; k < n; ++k) {
        const ZoneRecord& zone = project.zones[k];
        if (zone.points.size() > 65535) {
            return fail("zone " + std::to_string(k + 1) + " has more than 65535 points");
        }
        std::uint8_t* e = directory.data() + 16 + 16 * k;
        const auto digits = ZoneNumberDigits(zone.zoneName.Utf8());
        std::copy(digits.begin(), digits.end(), e);
        e[4] = zone.testType == kPotentialTest ? 0 : ClampByte(zone.testType, 1);
        e[5] = ClampByte(zone.spacingX, 1);
        e[6] = ClampByte(zone.spacingY, 1);
        e[7] = ClampByte(zone.temperature, 0);
        PutBigEndian16(e + 11, static_cast<std::uint32_t>(zone.points.size()));
        for (const PointRecord& p : zone.points) {
            std::uint8_t rec[6];
            PutBigEndian16(rec, GridIndex(p.x, e[5]));
            PutBigEndian16(rec + 2, GridIndex(p.y, e[6]));
            PutBigEndian16(rec + 4, SignMagnitude(p.potential, e[4]));
            points.insert(points.end(), rec, rec + 6);
        }
    }
    const std::size_t total = directory.size() + points.size();
    directory[0] = 'Q';
    directory[1] = 'M';
    PutBigEndian16(directory.data() + 6,
                   static_cast<std::uint32_t>(std::min<std::size_t>(total, 65535)));
    image = FromBytes(std::move(directory), std::move(points));
    return true;
}

InstrumentImage InstrumentImage::FromBytes(std::vector<std::uint8_t> directory,
                                           std::vector<std::uint8_t> points) {
    InstrumentImage image;
    image.directory_ = std::move(directory);
    image.points_ = std::move(points);
    return image;
}

std::vector<std::uint8_t> InstrumentImage::FileBytes() const {
    std::vector<std::uint8_t> bytes = directory_;
    bytes.insert(bytes.end(), points_.begin(), points_.end());
    return bytes;
}

std::vector<std::uint8_t> InstrumentImage::SerialFrame() const {
    std::vector<std::uint8_t> frame = FileBytes();
    if (frame.size() > 65535) {
        return {};
    }
    return frame;
}

std::vector<std::uint8_t> InstrumentImage::Memory() const {
    std::vector<std::uint8_t> memory(kDirectoryBlocks * kBlockSize, 0);
    std::copy_n(directory_.begin(), std::min(directory_.size(), memory.size()), memory.begin());
    memory.insert(memory.end(), points_.begin(), points_.end());
    return memory;
}

}  // namespace corvane
