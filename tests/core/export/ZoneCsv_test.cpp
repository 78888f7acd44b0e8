#include <gtest/gtest.h>

#include <string>

#include "document/ProjectFile.h"
#include "export/ZoneCsv.h"

namespace corvane {
namespace {

const std::string kDeck = std::string(CORVANE_EXAMPLES_DIR) + "/bridge-deck.xsy";

TEST(ZoneCsv, ExportThenImportOfTheBridgeDeckGivesTheSamePointsAndSpacings) {
    Project project;
    ASSERT_EQ(LoadProjectFile(kDeck, project), LoadStatus::Ok);
    ASSERT_GE(project.ZoneCount(), 2);
    for (ZoneRecord& z : project.zones) {
        z.ticked = 1;
    }
    const CsvImport csv = ReadZoneCsv(ZonePointsCsv(project));
    ASSERT_TRUE(csv.Ok()) << (csv.errors.empty() ? "" : csv.errors[0].message);
    const std::vector<ZoneRecord> zones = ImportedZones(csv, "", kPotentialTest);
    // A zone without points has no rows, so it comes back as no zone.
    std::vector<int> measured;
    for (int i = 0; i < project.ZoneCount(); ++i) {
        if (!project.zones[static_cast<std::size_t>(i)].points.empty()) {
            measured.push_back(i);
        }
    }
    ASSERT_LT(measured.size(), project.zones.size());
    ASSERT_EQ(zones.size(), measured.size());
    for (std::size_t k = 0; k < zones.size(); ++k) {
        const ZoneRecord& original = project.zones[static_cast<std::size_t>(measured[k])];
        SCOPED_TRACE(measured[k]);
        EXPECT_EQ(zones[k].points, original.points);
        EXPECT_EQ(zones[k].zoneName.Utf8(), std::to_string(measured[k] + 1));
        EXPECT_EQ(zones[k].spacingX, original.spacingX);
        EXPECT_EQ(zones[k].spacingY, original.spacingY);
    }
}

TEST(ZoneCsv, ExportWritesTickedZonesWithClassesFromTheProjectsCriteria) {
    Project project;
    ZoneRecord a;
    a.ticked = 1;
    a.points = {{0, 0, -360}, {20, 0, -250}, {40, 0, -100}};
    ZoneRecord skipped;
    skipped.points = {{0, 0, -500}};
    ZoneRecord gradient;
    gradient.ticked = 1;
    gradient.testType = kGradientTest;
    gradient.points = {{0, 20, 180}};
    project.zones = {a, skipped, gradient};
    project.header.criteria[0].text[2].SetUtf8("none, or uncertain");

    const std::string expected = std::string("\xEF\xBB\xBF") + kZoneCsvHeader + "\r\n" +
                                 "1,1,0,0,-360,钢筋发生锈蚀的概率为95%,95%\r\n"
                                 "1,2,20,0,-250,钢筋发生锈蚀的概率为50%，可能存在锈蚀现象,50%\r\n"
                                 "1,3,40,0,-100,\"none, or uncertain\",5%\r\n"
                                 "3,1,0,20,180,钢筋发生锈蚀的概率为50%，可能存在锈蚀现象,50%\r\n";
    EXPECT_EQ(ZonePointsCsv(project), expected);

    // A changed threshold moves the class and probability with it, and so
    // does the electrode: -300 against calomel is -375 on the
    // copper/copper-sulphate scale.
    project.header.criteria[0].threshold = {240, 200};
    EXPECT_NE(ZonePointsCsv(project).find("1,2,20,0,-250,钢筋发生锈蚀的概率为95%,95%"),
              std::string::npos);
    project.header.criteria[0].threshold = {350, 200};
    project.zones[0].points[1].potential = -300;
    EXPECT_NE(ZonePointsCsv(project).find("1,2,20,0,-300,钢筋发生锈蚀的概率为50%"),
              std::string::npos);
    project.header.electrode = ReferenceElectrode::Calomel;
    EXPECT_NE(ZonePointsCsv(project).find("1,2,20,0,-300,钢筋发生锈蚀的概率为95%,95%"),
              std::string::npos);
}

TEST(ZoneCsv, PlainRowsWithHeaderSeparatorsAndMalformedRowsByLine) {
    const CsvImport good = ReadZoneCsv("x;y;value\n\n0;0;-300\n20.4;0;-299.6\n\"40\";20;-1\n");
    ASSERT_TRUE(good.Ok());
    ASSERT_EQ(good.zones.size(), 1u);
    EXPECT_EQ(good.zones[0].points,
              (std::vector<PointRecord>{{0, 0, -300}, {20, 0, -300}, {40, 20, -1}}));

    const CsvImport bad = ReadZoneCsv(
        "x,y,value\r\n0,0,-300\r\n20,0\r\n40,abc,-310\r\n\r\n60,0,1e99\r\n80\t0\t-2\r\n");
    EXPECT_FALSE(bad.Ok());
    ASSERT_EQ(bad.errors.size(), 3u);
    const int lines[] = {3, 4, 6};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bad.errors[i].line, lines[i]);
        EXPECT_EQ(bad.errors[i].message.rfind("第" + std::to_string(lines[i]) + "行", 0), 0u)
            << bad.errors[i].message;
    }
    EXPECT_NE(bad.errors[1].message.find("abc"), std::string::npos);
    ASSERT_EQ(bad.zones.size(), 1u);
    EXPECT_EQ(bad.zones[0].points.size(), 2u);

    EXPECT_FALSE(ReadZoneCsv("x,y,value\n").Ok());
    EXPECT_FALSE(ReadZoneCsv("").Ok());
}

TEST(ZoneCsv, SpacingIsDetectedFromThePositions) {
    const struct {
        std::vector<int> positions;
        int spacing;
    } cases[] = {{{0, 20, 40}, 20},    {{40, 0, 60, 0}, 20}, {{5}, 20},        {{}, 20},
                 {{0, 15, 30, 50}, 5}, {{-30, 0, 30}, 30},   {{0, 5000}, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(DetectSpacing(c.positions), c.spacing);
    }
    const ZoneRecord z = MakeImportedZone({"", {{0, 0, -1}, {25, 0, -2}, {0, 10, -3}}}, "A", 1);
    EXPECT_EQ(z.spacingX, 25);
    EXPECT_EQ(z.spacingY, 10);
    EXPECT_EQ(z.testType, kGradientTest);
    EXPECT_EQ(z.zoneName.Utf8(), "A");
}

}  // namespace
}  // namespace corvane
