#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Builds transferred-data images field by field, the way the instrument lays
// them out (big-endian), so tests can forge exactly the bytes they need.
namespace corvane::testing {

struct TransferPoint {
    int xIndex;
    int yIndex;
    std::uint16_t raw;  // sign and magnitude
};

struct TransferZone {
    std::array<std::uint8_t, 4> number{1, 2, 3, 4};
    std::uint8_t testType = 0;
    std::uint8_t spacingX = 10;
    std::uint8_t spacingY = 10;
    std::uint8_t temperature = 20;
    std::vector<TransferPoint> points;
    int announcedPoints = -1;  // -1: the real count
};

inline void Put16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

inline void Append16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

// Header, entries and point records; `announcedZones` < 0 means the real count.
inline std::vector<std::uint8_t> TransferBytes(const std::vector<TransferZone>& zones,
                                               int announcedZones = -1) {
    std::vector<std::uint8_t> b(16 + 16 * zones.size(), 0);
    b[0] = 'Q';
    b[1] = 'M';
    Put16(b, 4,
          announcedZones < 0 ? static_cast<unsigned>(zones.size())
                             : static_cast<unsigned>(announcedZones));
    for (std::size_t k = 0; k < zones.size(); ++k) {
        const TransferZone& z = zones[k];
        const std::size_t e = 16 + 16 * k;
        for (int i = 0; i < 4; ++i) {
            b[e + i] = z.number[i];
        }
        b[e + 4] = z.testType;
        b[e + 5] = z.spacingX;
        b[e + 6] = z.spacingY;
        b[e + 7] = z.temperature;
        Put16(b, e + 11,
              z.announcedPoints < 0 ? static_cast<unsigned>(z.points.size())
                                    : static_cast<unsigned>(z.announcedPoints));
    }
    for (const TransferZone& z : zones) {
        for (const TransferPoint& p : z.points) {
            Append16(b, static_cast<unsigned>(p.xIndex));
            Append16(b, static_cast<unsigned>(p.yIndex));
            Append16(b, p.raw);
        }
    }
    Put16(b, 6, static_cast<unsigned>(b.size() & 0xFFFF));
    return b;
}

}  // namespace corvane::testing
