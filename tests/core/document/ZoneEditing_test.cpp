#include "document/ZoneEditing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "XsyBuilder.h"
#include "document/ProjectFile.h"

namespace corvane {
namespace {

ZoneRecord ZoneWith(std::initializer_list<PointRecord> points) {
    ZoneRecord z;
    z.points = points;
    return z;
}

TEST(ZoneEditingTest, OverwriteReachesEveryPointAtThePlaceAndAppendGoesLast) {
    ZoneRecord z = ZoneWith({{0, 0, -100}, {20, 0, -200}, {0, 0, -300}});
    EXPECT_EQ(FindPointAt(z, 0, 0), 0);
    EXPECT_EQ(FindPointAt(z, 40, 0), -1);
    EXPECT_EQ(OverwritePointsAt(z, 0, 0, -500), 2);
    EXPECT_EQ(z.points[0].potential, -500);
    EXPECT_EQ(z.points[2].potential, -500);
    EXPECT_EQ(z.points[1].potential, -200);
    AppendPoint(z, {40, 20, -250});
    ASSERT_EQ(z.PointCount(), 4);
    EXPECT_EQ(z.points.back(), (PointRecord{40, 20, -250}));
}

TEST(ZoneEditingTest, EditAndDeleteNeedASelectedPointAndMoreThanOne) {
    ZoneRecord one = ZoneWith({{0, 0, -100}});
    one.currentPoint = 0;
    EXPECT_FALSE(CanEditOrDeletePoint(one));
    EXPECT_FALSE(DeleteCurrentPoint(one));
    EXPECT_FALSE(SetCurrentPointPotential(one, 5));
    EXPECT_EQ(one.PointCount(), 1);

    ZoneRecord z = ZoneWith({{0, 0, -1}, {20, 0, -2}, {40, 0, -3}});
    z.currentPoint = 3;  // out of range
    EXPECT_FALSE(DeleteCurrentPoint(z));
    z.currentPoint = 1;
    EXPECT_TRUE(SetCurrentPointPotential(z, -99));
    EXPECT_EQ(z.points[1], (PointRecord{20, 0, -99}));
    EXPECT_TRUE(DeleteCurrentPoint(z));
    EXPECT_EQ(z.points, (std::vector<PointRecord>{{0, 0, -1}, {40, 0, -3}}));
    EXPECT_EQ(z.currentPoint, -1);
}

TEST(ZoneEditingTest, RescaleTruncatesAndSkipsBadSpacings) {
    ZoneRecord z = ZoneWith({{45, 30, 0}, {-45, 7, 0}});
    RescalePositions(z, 10, 0);
    EXPECT_EQ(z.points[0], (PointRecord{22, 30, 0}));
    EXPECT_EQ(z.points[1], (PointRecord{-22, 7, 0}));  // toward zero
    EXPECT_EQ(z.spacingX, 20);                         // the caller stores spacings

    ZoneRecord untouched = ZoneWith({{45, 30, 0}});
    untouched.spacingY = 0;
    RescalePositions(untouched, 10, 40);
    EXPECT_EQ(untouched.points[0], (PointRecord{45, 30, 0}));
    RescalePositions(untouched, 0, -1);
    EXPECT_EQ(untouched.points[0], (PointRecord{45, 30, 0}));
}

// Positions from a crafted file times a large factor stay at the ends of
// what a stored position can hold (run under UBSan, a wrap would be reported).
TEST(ZoneEditingTest, RescalingHugePositionsFromAFileStaysInRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    xsytest::Header header;
    header.zoneCount = 1;
    xsytest::Zone crafted;
    crafted.spacingX = 1;
    crafted.spacingY = 1;
    crafted.points = {{2'000'000'000, -2'000'000'000, -300}, {kMax, kMin, -200}, {45, -45, -100}};
    xsytest::Bytes file;
    xsytest::AppendHeader(file, header);
    xsytest::AppendZone(file, crafted);
    Project project;
    ASSERT_EQ(LoadProject(file.data, project), LoadStatus::Ok);

    ZoneRecord& z = project.zones[0];
    ZoneParameters v = ZoneParametersOf(z);
    v.spacingX = 1000;
    v.spacingY = 1000;
    ASSERT_TRUE(ApplyZoneParameters(z, v, false));
    EXPECT_EQ(z.points[0], (PointRecord{kMax, kMin, -300}));
    EXPECT_EQ(z.points[1], (PointRecord{kMax, kMin, -200}));
    EXPECT_EQ(z.points[2], (PointRecord{45000, -45000, -100}));

    // Back down: the clamped positions shrink like any other.
    v.spacingX = 1;
    v.spacingY = 1;
    ASSERT_TRUE(ApplyZoneParameters(z, v, false));
    EXPECT_EQ(z.points[2], (PointRecord{45, -45, -100}));
    EXPECT_GT(z.points[0].x, 2'000'000);
    EXPECT_LT(z.points[0].y, -2'000'000);
}

TEST(ZoneEditingTest, ApplyParametersRescalesSetsRangeAndClearsSegments) {
    ZoneRecord z = ZoneWith({{45, 40, -300}});
    z.segments = {-100.0f, -200.0f};
    ZoneParameters v = ZoneParametersOf(z);
    EXPECT_FALSE(ApplyZoneParameters(z, v, true));  // nothing differs: even segments stay
    EXPECT_EQ(z.SegmentCount(), 2);

    v.spacingX = 10;
    EXPECT_TRUE(ApplyZoneParameters(z, v, false));
    EXPECT_EQ(z.points[0], (PointRecord{22, 40, -300}));
    EXPECT_EQ(z.spacingX, 10);
    EXPECT_EQ(z.SegmentCount(), 2);

    v.testType = kGradientTest;
    EXPECT_TRUE(ApplyZoneParameters(z, v, true));
    EXPECT_EQ(z.testType, kGradientTest);
    EXPECT_EQ(z.rangeHigh, 250);
    EXPECT_EQ(z.rangeLow, 50);
    EXPECT_EQ(z.SegmentCount(), 0);

    v.testType = kPotentialTest;
    v.zoneName = "测区甲";
    EXPECT_TRUE(ApplyZoneParameters(z, v, true));
    EXPECT_EQ(z.rangeHigh, -50);
    EXPECT_EQ(z.rangeLow, -400);
    EXPECT_EQ(z.zoneName.Utf8(), "测区甲");
}

TEST(ZoneEditingTest, MemberTextIsCutOnACharacterBoundary) {
    FixedText<32> field;
    // 20 two-byte characters: 40 bytes of GBK.
    std::string forty;
    for (int i = 0; i < 20; ++i) {
        forty += "桥";
    }
    EXPECT_TRUE(SetMemberText(field, forty));
    EXPECT_EQ(field.Gbk().size(), 30u);  // 31 would split a character
    EXPECT_EQ(field.Utf8(), forty.substr(0, 15 * 3));
    EXPECT_FALSE(SetMemberText(field, forty));
    EXPECT_TRUE(SetMemberText(field, std::string(40, 'a')));
    EXPECT_EQ(field.Gbk(), std::string(31, 'a'));
}

TEST(ZoneEditingTest, TestDateIsClampedForThePicker) {
    struct Case {
        int y, m, d;
        TestDate expected;
    };
    const Case cases[] = {
        {2040, 5, 10, {1971, 5, 10}},
        {1970, 13, 0, {1971, 1, 1}},
        {2037, 12, 31, {2037, 12, 31}},
        {2007, 7, 14, {2007, 7, 14}},
    };
    for (const Case& c : cases) {
        MemberInfo m;
        m.testYear = c.y;
        m.testMonth = c.m;
        m.testDay = c.d;
        EXPECT_EQ(ClampTestDate(m), c.expected) << c.y << "-" << c.m << "-" << c.d;
    }
}

}  // namespace
}  // namespace corvane
