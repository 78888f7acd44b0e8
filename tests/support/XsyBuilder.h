#pragma once

// Builds .xsy file images field by field, independently of the program's own
// writer, so that tests can check the writer against the layout and feed the
// reader files "from another writer" (with junk in reserved bytes, odd
// counts, early ends).

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace xsytest {

class Bytes {
public:
    Bytes& I32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            data.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        }
        return *this;
    }
    Bytes& I16(std::int16_t v) {
        auto u = static_cast<std::uint16_t>(v);
        data.push_back(static_cast<std::uint8_t>(u));
        data.push_back(static_cast<std::uint8_t>(u >> 8));
        return *this;
    }
    Bytes& F32(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return I32(static_cast<std::int32_t>(u));
    }
    Bytes& U8(std::uint8_t b) {
        data.push_back(b);
        return *this;
    }
    // A fixed field: the raw bytes of `gbk`, then `fill` up to `size`.
    Bytes& Field(const std::string& gbk, std::size_t size, std::uint8_t fill = 0) {
        for (std::size_t i = 0; i < size; ++i) {
            data.push_back(i < gbk.size() ? static_cast<std::uint8_t>(gbk[i]) : fill);
        }
        return *this;
    }
    Bytes& Fill(std::size_t n, std::uint8_t b) {
        data.insert(data.end(), n, b);
        return *this;
    }
    std::size_t Size() const { return data.size(); }

    std::vector<std::uint8_t> data;
};

struct Criteria {
    std::int32_t levelCount = 2;
    std::int32_t threshold[10] = {};
    std::int32_t probability[11] = {};
    std::string text[11];
};

struct Header {
    std::string magicTail = std::string(6, '\0');  // the six ignored bytes after "HVRL.XS.\0"
    std::int16_t version = 1;
    std::int32_t zoneCount = 0;
    std::string memberName, memberDesc;  // GBK
    std::int32_t year = 2007, month = 7, day = 14;
    Criteria criteria[2];
    std::int32_t displayScale[6] = {16, 16, 16, 16, 16, 16};
    std::uint8_t reservedFill = 0;
};

inline void AppendCriteria(Bytes& b, const Criteria& c) {
    b.I32(c.levelCount);
    for (std::int32_t v : c.threshold)
        b.I32(v);
    for (std::int32_t v : c.probability)
        b.I32(v);
    for (const std::string& t : c.text)
        b.Field(t, 100);
}

inline void AppendHeader(Bytes& b, const Header& h) {
    b.Field("HVRL.XS.", 9).Field(h.magicTail, 6);
    b.I16(h.version).I32(h.zoneCount);
    b.Field(h.memberName, 32).Field(h.memberDesc, 32);
    b.I32(h.year).I32(h.month).I32(h.day);
    AppendCriteria(b, h.criteria[0]);
    AppendCriteria(b, h.criteria[1]);
    for (std::int32_t v : h.displayScale)
        b.I32(v);
    b.Fill(200, h.reservedFill);
}

struct Grid {
    std::int32_t cols = 0, rows = 0;
    float aux1 = 0, aux2 = 0;
    std::vector<float> cells;  // written only when cols > 0 and rows > 0
};

struct Point {
    std::int32_t x, y, potential;
};

struct Zone {
    std::int32_t testType = 0;
    std::string name, desc;  // GBK
    std::uint8_t tick = 0;
    std::optional<std::int32_t> pointCount;  // unset: the number of points below
    std::int32_t spacingX = 20, spacingY = 20, rangeHigh = -50, rangeLow = -400, temperature = 20;
    std::int32_t schemeData = 6, schemeContour = 6;
    std::vector<float> levels;
    std::optional<std::int32_t> levelCount;  // unset: the number of levels
    std::int32_t schemeZone = 6;
    std::vector<float> segments;
    std::optional<std::int32_t> segmentCount;
    std::int32_t modeZone = 0, schemeSimulated = 6, modeSimulated = 0;
    std::vector<Point> points;
    Grid grid1, grid2;
    std::uint8_t reservedFill = 0;
};

inline void AppendGrid(Bytes& b, const Grid& g) {
    b.I32(g.cols).I32(g.rows).F32(g.aux1).F32(g.aux2);
    if (g.cols > 0 && g.rows > 0) {
        for (float v : g.cells)
            b.F32(v);
    }
}

inline void AppendZone(Bytes& b, const Zone& z) {
    b.I32(z.testType).Field(z.name, 32).Field(z.desc, 32).U8(z.tick);
    b.I32(z.pointCount.value_or(static_cast<std::int32_t>(z.points.size())));
    b.I32(z.spacingX).I32(z.spacingY).I32(z.rangeHigh).I32(z.rangeLow).I32(z.temperature);
    b.I32(z.schemeData).I32(z.schemeContour);
    b.I32(z.levelCount.value_or(static_cast<std::int32_t>(z.levels.size())));
    for (float v : z.levels)
        b.F32(v);
    b.I32(z.schemeZone);
    b.I32(z.segmentCount.value_or(static_cast<std::int32_t>(z.segments.size())));
    for (float v : z.segments)
        b.F32(v);
    b.I32(z.modeZone).I32(z.schemeSimulated).I32(z.modeSimulated);
    b.Fill(200, z.reservedFill);
    for (const Point& p : z.points) {
        b.I32(p.x).I32(p.y).I32(p.potential).Fill(200, z.reservedFill);
    }
    AppendGrid(b, z.grid1);
    AppendGrid(b, z.grid2);
}

}  // namespace xsytest
