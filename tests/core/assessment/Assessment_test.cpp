#include <gtest/gtest.h>

#include "assessment/PointJudgement.h"
#include "assessment/ResultPanelTexts.h"
#include "assessment/ZoneStatistics.h"

#include <limits>

using namespace corvane;

namespace {

ZoneRecord ZoneOf(int testType, std::initializer_list<int> values) {
    ZoneRecord z;
    z.testType = testType;
    int x = 0;
    for (int v : values) {
        z.points.push_back({x, 0, v});
        x += 20;
    }
    ComputeZoneStats(z);
    return z;
}

}  // namespace

TEST(ZoneStatistics, ClassBoundariesOfBothScales) {
    struct Case {
        int testType;
        int value;
        int row;  // result-panel row, 0..2
    };
    const Case cases[] = {
        // Potential test: -200 is the upper class, -350 the middle one.
        {0, -200, 0},
        {0, -201, 1},
        {0, -350, 1},
        {0, -351, 2},
        {0, 120, 0},
        // Gradient test, on the magnitude: 150 is the lowest class, 200 the middle one.
        {1, 150, 0},
        {1, 151, 1},
        {1, 200, 1},
        {1, 201, 2},
        {1, -150, 0},
        {1, -201, 2},
        {3, -180, 1},  // any nonzero type is the gradient test
    };
    for (const Case& c : cases) {
        const ZoneRecord z = ZoneOf(c.testType, {c.value});
        std::vector<int> expected(3, 0);
        expected[static_cast<std::size_t>(c.row)] = 1;
        EXPECT_EQ(ResultClassCounts(z), expected) << "type " << c.testType << " value " << c.value;
    }
}

TEST(ZoneStatistics, ExtremesAndTruncatedMean) {
    const ZoneRecord z = ZoneOf(0, {-200, -201});  // mean -200.5
    EXPECT_EQ(z.stats.meanPotential, -200);
    EXPECT_EQ(z.stats.maxPotential, -200);
    EXPECT_EQ(z.stats.minPotential, -201);
    EXPECT_EQ(ZoneOf(0, {7, 8}).stats.meanPotential, 7);

    // A sum beyond 32 bits still gives the right mean.
    const ZoneRecord big = ZoneOf(0, {2000000000, 2000000000, 2000000001});
    EXPECT_EQ(big.stats.meanPotential, 2000000000);

    // No points: everything stays 0, also after earlier statistics.
    ZoneRecord empty = ZoneOf(0, {-500});
    empty.points.clear();
    ComputeZoneStats(empty);
    ZoneStats nothing;
    nothing.classes = 3;
    EXPECT_EQ(empty.stats, nothing);
}

TEST(ZoneStatistics, ProjectFormResolvesTheCurrentZone) {
    Project p;
    p.zones = {ZoneOf(0, {}), ZoneOf(0, {})};
    p.zones[1].points = {{0, 0, -400}};
    ComputeZoneStats(p, -1);  // no current zone: nothing
    EXPECT_EQ(p.zones[1].stats.classCount[0], 0);
    p.currentZone = 1;
    ComputeZoneStats(p, -1);
    EXPECT_EQ(p.zones[1].stats.classCount[0], 1);
    ComputeZoneStats(p, 2);  // out of range: nothing, no crash
}

TEST(PointJudgement, ClassifyPointUsesThePotentialCriteriaOnTheMagnitude) {
    Project p;
    p.zones = {ZoneOf(0, {-350, -349, -200, -199, 400}), ZoneOf(1, {-350, 150})};
    const CorrosionCriteria& c = p.header.criteria[0];
    const char* expected[] = {"95%", "50%", "50%", "5%", "95%"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ProbabilityText(c, ClassifyPoint(p, 0, i)), expected[i]) << i;
    }
    // A gradient zone is judged on the potential scale too.
    EXPECT_EQ(ClassifyPoint(p, 1, 0), 0);
    EXPECT_EQ(ClassifyPoint(p, 1, 1), 2);
    // Indices out of range.
    EXPECT_EQ(ClassifyPoint(p, 2, 0), -1);
    EXPECT_EQ(ClassifyPoint(p, 0, 5), -1);
    EXPECT_EQ(ClassifyPoint(p, -1, 0), -1);
    EXPECT_EQ(ProbabilityText(c, -1), "0%");
    // Unusable criteria.
    for (int count : {0, 10, -1}) {
        p.header.criteria[0].levelCount = count;
        EXPECT_EQ(ClassifyPoint(p, 0, 0), -1) << count;
    }
    // Nine levels, the most allowed: a value below all of them is band 9.
    p.header.criteria[0].levelCount = 9;
    for (int i = 0; i < 9; ++i)
        p.header.criteria[0].threshold[i] = 900 - 100 * i;
    EXPECT_EQ(ClassifyPoint(p, 0, 4), 5);  // |400| >= 400, the sixth threshold
    EXPECT_EQ(FindBand(p.header.criteria[0], 50), 9);
    EXPECT_EQ(FindBand(p.header.criteria[0], std::numeric_limits<int>::min()), 0);
}

TEST(PointJudgement, JudgementTextFollowsTheZonesTestType) {
    const ProjectHeader h;
    EXPECT_EQ(JudgementText(h, 0, -360), "钢筋发生锈蚀的概率为95%");
    EXPECT_EQ(JudgementText(h, 0, -250), "钢筋发生锈蚀的概率为50%，可能存在锈蚀现象");
    EXPECT_EQ(JudgementText(h, 1, -250), "钢筋发生锈蚀的概率为80%");
    EXPECT_EQ(JudgementText(h, 2, 160), "钢筋发生锈蚀的概率为50%，可能存在锈蚀现象");
    EXPECT_EQ(JudgementText(h, 1, 100), "无锈蚀活动性或锈蚀活动性不确定，锈蚀概率20%");
    ProjectHeader broken;
    broken.criteria[1].levelCount = 12;
    EXPECT_EQ(JudgementText(broken, 1, 500), "");
}

TEST(ResultPanel, TextsOfAPotentialZone) {
    ZoneRecord z;
    // 100 points: 29 below -350, 71 in the middle class, none above -200.
    for (int i = 0; i < 100; ++i)
        z.points.push_back({i, 0, i < 29 ? -400 : -300});
    ComputeZoneStats(z);
    const ResultPanelTexts t = MakeResultPanelTexts(z);
    EXPECT_EQ(t.pointTotal, "100");
    EXPECT_EQ(t.mean, "-329mV");
    EXPECT_EQ(t.range, "-400mV～-300mV");
    EXPECT_EQ(t.rows[0], (ResultRow{"大于-200", "0", "0", ""}));
    EXPECT_EQ(t.rows[1], (ResultRow{"-200～-350", "71", "71%", "50%"}));
    EXPECT_EQ(t.rows[2], (ResultRow{"小于-350", "29", "28%", "95%"}));  // 0.29 * 100 < 29
}

TEST(ResultPanel, TextsOfAGradientZone) {
    const ZoneRecord z = ZoneOf(1, {100, 170, 300});
    const ResultPanelTexts t = MakeResultPanelTexts(z);
    EXPECT_EQ(t.rows[0], (ResultRow{"小于150", "1", "33%", "20%"}));
    EXPECT_EQ(t.rows[1], (ResultRow{"150～200", "1", "33%", "50%"}));
    EXPECT_EQ(t.rows[2], (ResultRow{"大于200", "1", "33%", "80%"}));

    const ResultPanelTexts none = MakeResultPanelTexts(ZoneOf(1, {}));
    EXPECT_EQ(none.pointTotal, "0");
    EXPECT_EQ(none.mean, "0mV");
    for (const ResultRow& r : none.rows) {
        EXPECT_EQ(r.count, "0");
        EXPECT_EQ(r.ratio, "0");
        EXPECT_EQ(r.probability, "");
    }
}
