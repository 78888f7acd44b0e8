#pragma once

// Damaged and hostile project files: absurd counts, early ends. Shared by the
// reader tests and by the program that writes them into the regression
// corpus (tests/fixtures/xsy-corpus), which is also the fuzzer's seed.

#include <string>
#include <vector>

#include "XsyBuilder.h"

namespace xsytest {

struct HostileCase {
    std::string name;      // file name stem
    std::string expected;  // "ok", "readerror" or "notproject"
    std::vector<std::uint8_t> bytes;
};

inline Zone SmallZone() {
    Zone z;
    z.name = "Z1";
    z.points = {{0, 0, -150}, {20, 0, -250}, {40, 0, -400}};
    return z;
}

inline std::vector<HostileCase> HostileCases() {
    std::vector<HostileCase> cases;
    auto add = [&](std::string name, std::string expected, int zoneCount,
                   const std::vector<Zone>& zones, std::size_t cutTo = 0) {
        Header h;
        h.zoneCount = zoneCount;
        Bytes b;
        AppendHeader(b, h);
        for (const Zone& z : zones)
            AppendZone(b, z);
        if (cutTo > 0 && cutTo < b.data.size())
            b.data.resize(cutTo);
        cases.push_back({std::move(name), std::move(expected), std::move(b.data)});
    };
    auto zoneWith = [](auto change) {
        Zone z = SmallZone();
        change(z);
        return z;
    };

    add("zone-count-negative", "readerror", -1, {});
    add("zone-count-20001", "readerror", 20001, {});
    add("zone-count-20000-in-small-file", "readerror", 20000, {SmallZone()});
    add("zone-count-max-int", "readerror", 0x7FFFFFFF, {});
    add("zone-count-one-too-many", "readerror", 2, {SmallZone()});
    add("point-count-20001", "readerror", 1, {zoneWith([](Zone& z) { z.pointCount = 20001; })});
    add("point-count-negative", "readerror", 1, {zoneWith([](Zone& z) { z.pointCount = -5; })});
    add("point-count-20000-with-3-points", "readerror", 1,
        {zoneWith([](Zone& z) { z.pointCount = 20000; })});
    add("level-count-max-int", "readerror", 1,
        {zoneWith([](Zone& z) { z.levelCount = 0x7FFFFFFF; })});
    add("segment-count-huge", "readerror", 1,
        {zoneWith([](Zone& z) { z.segmentCount = 100000000; })});
    add("grid-65535-square", "readerror", 1, {zoneWith([](Zone& z) {
            z.grid1 = {65535, 65535, 0, 0, {}};
        })});
    add("grid-max-int-square", "readerror", 1, {zoneWith([](Zone& z) {
            z.grid2 = {0x7FFFFFFF, 0x7FFFFFFF, 0, 0, {}};
        })});
    add("grid-cells-missing", "readerror", 1, {zoneWith([](Zone& z) {
            z.grid1 = {4, 4, 0, 0, {1, 2, 3}};
        })});
    add("grid-negative-size-holds-nothing", "ok", 1, {zoneWith([](Zone& z) {
            z.grid1 = {-1, 5, 3, 4, {}};
        })});
    add("second-zone-cut-in-points", "readerror", 2, {SmallZone(), SmallZone()},
        2697 + 2 * (357 + 3 * 212) - 300);
    add("header-cut-in-criteria", "readerror", 0, {}, 1000);
    add("cut-after-version", "readerror", 0, {}, 17);
    add("magic-only", "readerror", 0, {}, 9);
    {
        Header h;
        h.version = 3;
        Bytes b;
        AppendHeader(b, h);
        cases.push_back({"version-3", "notproject", std::move(b.data)});
    }
    return cases;
}

}  // namespace xsytest
