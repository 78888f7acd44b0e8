#include <gtest/gtest.h>

#include "document/Project.h"

using namespace corvane;

TEST(ProjectRecords, FreshProjectHasTheDocumentedDefaults) {
    const Project p;
    EXPECT_EQ(p.ZoneCount(), 0);
    EXPECT_EQ(p.currentZone, -1);
    EXPECT_EQ(p.tickedZoneCount, 0);
    EXPECT_EQ(p.header.member.testYear, 2007);
    EXPECT_EQ(p.header.member.testMonth, 7);
    EXPECT_EQ(p.header.member.testDay, 14);
    EXPECT_TRUE(p.header.member.memberName.Empty());
    for (int s : p.header.displayScale) {
        EXPECT_EQ(s, 16);
    }

    struct Expected {
        int thresholds[2];
        int probabilities[3];
        const char* texts[3];
    };
    const Expected expected[2] = {
        {{350, 200},
         {95, 50, 5},
         {"钢筋发生锈蚀的概率为95%", "钢筋发生锈蚀的概率为50%，可能存在锈蚀现象",
          "无锈蚀活动性或锈蚀活动性不确定，锈蚀概率5%"}},
        {{200, 150},
         {80, 50, 20},
         {"钢筋发生锈蚀的概率为80%", "钢筋发生锈蚀的概率为50%，可能存在锈蚀现象",
          "无锈蚀活动性或锈蚀活动性不确定，锈蚀概率20%"}},
    };
    for (int k = 0; k < 2; ++k) {
        const CorrosionCriteria& c = p.header.criteria[static_cast<std::size_t>(k)];
        EXPECT_EQ(c.levelCount, 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(c.threshold[i], expected[k].thresholds[i]);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.probability[i], expected[k].probabilities[i]);
            EXPECT_EQ(c.text[i].Utf8(), expected[k].texts[i]);
        }
        EXPECT_TRUE(c.text[3].Empty());
    }

    const ZoneRecord z;
    EXPECT_EQ(z.testType, 0);
    EXPECT_EQ(z.spacingX, 20);
    EXPECT_EQ(z.spacingY, 20);
    EXPECT_EQ(z.rangeHigh, -50);
    EXPECT_EQ(z.rangeLow, -400);
    EXPECT_EQ(z.temperature, 20);
    EXPECT_EQ(z.currentPoint, -1);
    for (int s : {z.schemeData, z.schemeContour, z.schemeZone, z.schemeSimulated}) {
        EXPECT_EQ(s, 6);
    }
    EXPECT_EQ(z.modeZone, 0);
    EXPECT_EQ(z.modeSimulated, 0);
    EXPECT_TRUE(z.points.empty() && z.contourLevels.empty() && z.segments.empty());
    EXPECT_TRUE(z.grid1.Empty() && z.grid2.Empty());
}

TEST(ProjectRecords, ZoneGridsFollowTheIndexRule) {
    ZoneGrid source;
    source.cols = 3;
    source.rows = 2;
    source.aux1 = -100.0f;
    source.aux2 = -400.0f;
    source.data = {1, 2, 3, 4, 5, 6};

    Project p;
    // No zones, and a negative index with no current zone: nothing happens.
    p.SetZoneGrid1(source, 2, 3, -1);
    p.zones.resize(2);
    p.SetZoneGrid1(source, 2, 3, -1);
    p.SetZoneGrid2(source, 2, 3, 2);
    EXPECT_TRUE(p.zones[0].grid1.Empty());
    EXPECT_TRUE(p.zones[1].grid2.Empty());

    p.currentZone = 1;
    p.SetZoneGrid1(source, 2, 3, -1);
    EXPECT_EQ(p.zones[1].grid1, source);
    p.SetZoneGrid2(source, 1, 2, 0);  // a smaller block than the source holds
    EXPECT_EQ(p.zones[0].grid2.data, (std::vector<float>{1, 2}));
    EXPECT_EQ(p.zones[0].grid2.cols, 2);

    ZoneGrid dest;
    dest.data = {9, 9, 9};
    int rows = -1;
    int cols = -1;
    EXPECT_FALSE(p.GetZoneGrid1(dest, rows, cols, 5));
    EXPECT_EQ(rows, -1);
    ASSERT_TRUE(p.GetZoneGrid1(dest, rows, cols, -1));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(dest, source);
}

TEST(ProjectRecords, CountTickedZonesCountsNonzeroTicks) {
    Project p;
    p.tickedZoneCount = 7;  // left from an earlier project
    EXPECT_EQ(p.CountTickedZones(), 0);
    p.zones.resize(5);
    p.zones[1].ticked = 1;
    p.zones[3].ticked = 0x100;  // nonzero, although its stored low byte is 0
    p.zones[4].ticked = -1;
    EXPECT_EQ(p.CountTickedZones(), 3);
    EXPECT_EQ(p.tickedZoneCount, 3);
}
