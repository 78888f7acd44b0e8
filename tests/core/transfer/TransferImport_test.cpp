#include "transfer/TransferImport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TransferBytes.h"
#include "transfer/TransferTexts.h"

namespace corvane {
namespace {

using testing::TransferBytes;
using testing::TransferPoint;
using testing::TransferZone;

Project ProjectWithOldState() {
    Project p;
    p.header.member.memberName.SetUtf8("旧构件");
    p.header.displayScale[2] = 40;
    p.zones.resize(3);
    p.currentZone = 2;
    return p;
}

TEST(TransferImport, FillsZonesPointsHeaderAndStatistics) {
    TransferZone a;
    a.number = {0, 0, 1, 10};
    a.spacingX = 20;
    a.spacingY = 15;
    a.temperature = 31;
    a.points = {{0, 0, 0x8000 | 150}, {1, 0, 0x8000 | 260}, {2, 3, 0x8000 | 400}};
    TransferZone g;
    g.number = {2, 3, 4, 5};
    g.testType = 1;
    g.spacingX = 0;
    g.spacingY = 7;
    g.temperature = 255;
    g.points = {{4, 1008, 250}};
    TransferZone empty;
    empty.points = {};

    Project p = ProjectWithOldState();
    ASSERT_EQ(ImportTransferData(TransferBytes({a, g, empty}), p), ImportStatus::Ok);

    EXPECT_EQ(p.header, ProjectHeader{});
    ASSERT_EQ(p.ZoneCount(), 3);
    EXPECT_EQ(p.currentZone, 0);

    const ZoneRecord& z0 = p.zones[0];
    EXPECT_EQ(z0.zoneName.Utf8(), "001A");
    EXPECT_TRUE(z0.zoneDesc.Empty());
    EXPECT_EQ(z0.testType, 0);
    EXPECT_EQ(z0.spacingX, 20);
    EXPECT_EQ(z0.spacingY, 15);
    EXPECT_EQ(z0.temperature, 31);
    const std::vector<PointRecord> expected0{{0, 0, -150}, {20, 0, -260}, {40, 45, -400}};
    EXPECT_EQ(z0.points, expected0);
    EXPECT_EQ(z0.stats.minPotential, -400);
    EXPECT_EQ(z0.stats.maxPotential, -150);
    EXPECT_EQ(z0.stats.meanPotential, -270);
    EXPECT_EQ(z0.stats.classCount[2], 1);
    EXPECT_EQ(z0.stats.classCount[1], 1);
    EXPECT_EQ(z0.stats.classCount[0], 1);
    // Defaults the transfer does not carry.
    EXPECT_EQ(z0.rangeHigh, -50);
    EXPECT_EQ(z0.schemeZone, 6);

    const ZoneRecord& z1 = p.zones[1];
    EXPECT_EQ(z1.zoneName.Utf8(), "2345");
    EXPECT_EQ(z1.testType, 1);
    EXPECT_EQ(z1.spacingX, 1);  // a spacing byte of 0 is taken as 1 cm
    EXPECT_EQ(z1.spacingY, 7);
    EXPECT_EQ(z1.temperature, 255);
    ASSERT_EQ(z1.PointCount(), 1);
    EXPECT_EQ(z1.points[0], (PointRecord{4, 7056, -250}));  // gradient values are negated
    EXPECT_EQ(z1.stats.classCount[0], 1);

    EXPECT_EQ(p.zones[2].PointCount(), 0);
}

TEST(TransferImport, ZoneNumberDigits) {
    const struct {
        std::uint8_t value;
        char expected;
    } cases[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {35, 'Z'}, {36, '0'}, {255, '0'}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZoneNumberChar(c.value), c.expected) << int(c.value);
    }
    TransferZone z;
    z.number = {36, 35, 10, 9};
    Project p;
    ASSERT_EQ(ImportTransferData(TransferBytes({z}), p), ImportStatus::Ok);
    EXPECT_EQ(p.zones[0].zoneName.Utf8(), "0ZA9");
}

TEST(TransferImport, ValuesAreSignMagnitudeLimitedAndNegatedForGradients) {
    const struct {
        std::uint16_t raw;
        int testType;
        int expected;
    } cases[] = {
        {0x8000, 0, 0},         {0x8001, 0, -1},   {2000, 0, 1999},    {0x8000 | 2000, 0, -1999},
        {1999, 0, 1999},        {0x7FFF, 0, 1999}, {0xFFFF, 0, -1999}, {250, 1, -250},
        {0x8000 | 250, 1, 250}, {2500, 1, -1999},  {250, 7, -250},     {0, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransferValue(c.raw, c.testType), c.expected)
            << "raw " << c.raw << " type " << c.testType;
    }
}

TEST(TransferImport, ZoneCountLimit) {
    // 1008 zones without points fit; 1009 are refused before any zone is made.
    Project p;
    std::vector<TransferZone> zones(1008);
    EXPECT_EQ(ImportTransferData(TransferBytes(zones), p), ImportStatus::Ok);
    EXPECT_EQ(p.ZoneCount(), 1008);

    zones.resize(1009);
    Project q = ProjectWithOldState();
    EXPECT_EQ(ImportTransferData(TransferBytes(zones), q), ImportStatus::ReceiveError);
    EXPECT_EQ(q.ZoneCount(), 0);
    EXPECT_EQ(q.currentZone, -1);
    EXPECT_STREQ(ImportStatusText(ImportStatus::ReceiveError), kReceiveErrorText);
}

TEST(TransferImport, GridIndexAboveLimitStopsAfterTheEarlierPoints) {
    TransferZone a;
    a.points = {{1008, 1008, 100}, {2, 2, 0x8000 | 300}};
    TransferZone b;
    b.points = {{1, 1, 0x8000 | 220}, {3, 1009, 100}, {4, 4, 100}};
    TransferZone c;
    c.points = {{0, 0, 5}};
    Project p;
    EXPECT_EQ(ImportTransferData(TransferBytes({a, b, c}), p), ImportStatus::ReceiveError);
    ASSERT_EQ(p.ZoneCount(), 3);
    EXPECT_EQ(p.zones[0].PointCount(), 2);
    EXPECT_EQ(p.zones[0].points[0], (PointRecord{10080, 10080, 100}));
    ASSERT_EQ(p.zones[1].PointCount(), 1);
    EXPECT_EQ(p.zones[1].points[0], (PointRecord{10, 10, -220}));
    EXPECT_EQ(p.zones[1].stats.minPotential, -220);
    EXPECT_EQ(p.zones[2].PointCount(), 0);

    TransferZone x;
    x.points = {{1009, 0, 1}};
    EXPECT_EQ(ImportTransferData(TransferBytes({x}), p), ImportStatus::ReceiveError);
    EXPECT_EQ(p.zones[0].PointCount(), 0);
}

TEST(TransferImport, ZeroZonesLeavesAnEmptyProjectSilently) {
    Project p = ProjectWithOldState();
    EXPECT_EQ(ImportTransferData(TransferBytes({}), p), ImportStatus::Empty);
    EXPECT_EQ(p.ZoneCount(), 0);
    EXPECT_EQ(p.currentZone, -1);
    EXPECT_EQ(p.header, ProjectHeader{});
    EXPECT_EQ(ImportStatusText(ImportStatus::Empty), nullptr);
}

TEST(TransferImport, ShortFileEndsInTheReceiveErrorKeepingWhatWasRead) {
    TransferZone a;
    a.points = {{1, 2, 0x8000 | 100}, {2, 2, 0x8000 | 200}};
    TransferZone b;
    b.points = {{3, 3, 50}};
    const std::vector<std::uint8_t> full = TransferBytes({a, b});

    struct Case {
        std::size_t keep;
        int zones;
        int points0;
        int points1;
    };
    const Case cases[] = {
        {0, 0, 0, 0},            // nothing at all
        {15, 0, 0, 0},           // header cut
        {16 + 16 + 8, 1, 0, 0},  // second entry cut
        {48, 2, 0, 0},           // no point records
        {48 + 6 + 3, 2, 1, 0},   // second point cut
        {48 + 12, 2, 2, 0},      // last zone's point missing
        {full.size() - 1, 2, 2, 0},
    };
    for (const Case& c : cases) {
        Project p = ProjectWithOldState();
        const std::span<const std::uint8_t> cut(full.data(), c.keep);
        EXPECT_EQ(ImportTransferData(cut, p), ImportStatus::ReceiveError) << c.keep;
        ASSERT_EQ(p.ZoneCount(), c.zones) << c.keep;
        if (c.zones > 0) {
            EXPECT_EQ(p.zones[0].PointCount(), c.points0) << c.keep;
            EXPECT_EQ(p.zones[1].PointCount(), c.points1) << c.keep;
            EXPECT_EQ(p.currentZone, 0);
        } else {
            EXPECT_EQ(p.currentZone, -1);
        }
    }
    Project whole;
    EXPECT_EQ(ImportTransferData(full, whole), ImportStatus::Ok);
}

TEST(TransferImport, ForgedPointCountsAllocateNoMoreThanTheFileHolds) {
    std::vector<TransferZone> zones(1008);
    for (TransferZone& z : zones) {
        z.announcedPoints = 65535;
    }
    Project p;
    EXPECT_EQ(ImportTransferData(TransferBytes(zones), p), ImportStatus::ReceiveError);
    std::size_t capacity = 0;
    for (const ZoneRecord& z : p.zones) {
        capacity += z.points.capacity();
    }
    EXPECT_EQ(capacity, 0u);
}

TEST(TransferImport, MutatedImagesStayWithinTheLimits) {
    TransferZone a;
    a.points = {{1, 2, 0x8000 | 100}, {1008, 7, 2500}, {3, 3, 0x8000 | 30000}};
    TransferZone b;
    b.testType = 1;
    b.spacingX = 0;
    b.points = {{0, 0, 150}, {5, 5, 0x8000 | 5}};
    const std::vector<std::uint8_t> valid = TransferBytes({a, b});
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = valid;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
        }
        bytes.resize(next() % (bytes.size() + 1));
        Project p;
        ImportTransferData(bytes, p);
        ASSERT_LE(p.ZoneCount(), kTransferLimit);
        for (const ZoneRecord& z : p.zones) {
            ASSERT_GE(z.spacingX, 1);
            for (const PointRecord& pt : z.points) {
                ASSERT_LE(std::abs(pt.potential), 1999);
                ASSERT_LE(pt.x, kTransferLimit * z.spacingX);
                ASSERT_LE(pt.y, kTransferLimit * z.spacingY);
            }
        }
    }
}

TEST(TransferImport, MissingFileLeavesTheProjectAlone) {
    Project p = ProjectWithOldState();
    std::string reason;
    EXPECT_EQ(ImportTransferFile("/nonexistent/QMT_TemDataFile.tem", p, &reason),
              ImportStatus::OpenFailed);
    EXPECT_EQ(p.ZoneCount(), 3);
    EXPECT_FALSE(reason.empty());
    EXPECT_STREQ(ImportStatusText(ImportStatus::OpenFailed), kOpenTempFileFailedText);
}

}  // namespace
}  // namespace corvane
