// corvane-cli export-csv, import-csv and render --item frequency, run as the
// program.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>

#include "CliRunner.h"
#include "document/ProjectFile.h"

namespace corvane {
namespace {

const std::string kDeck = std::string(CORVANE_EXAMPLES_DIR) + "/bridge-deck.xsy";

class CsvCli : public ::testing::Test {
protected:
    std::string Out(const std::string& name) const { return dir.File(name); }
    testing::TempDir dir;
};

TEST_F(CsvCli, ExportThenImportAppendsTheSameZones) {
    Project original;
    ASSERT_EQ(LoadProjectFile(kDeck, original), LoadStatus::Ok);
    for (ZoneRecord& z : original.zones) {
        z.ticked = 1;
    }
    ASSERT_TRUE(SaveProjectFile(Out("all.xsy"), original).ok);

    const std::string csv = Out("deck.csv");
    auto r = testing::RunCli("export-csv " + Out("all.xsy") + " -o " + csv);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing::ReadText(csv).rfind("\xEF\xBB\xBF", 0), 0u);

    r = testing::RunCli("import-csv " + Out("all.xsy") + " " + csv + " -o " + Out("more.xsy"));
    ASSERT_EQ(r.status, 0) << r.err;
    Project imported;
    ASSERT_EQ(LoadProjectFile(Out("more.xsy"), imported), LoadStatus::Ok);
    // Every zone with points comes back after the project's own zones; a
    // zone without points has no rows.
    std::vector<const ZoneRecord*> measured;
    for (const ZoneRecord& z : original.zones) {
        if (!z.points.empty()) {
            measured.push_back(&z);
        }
    }
    const std::size_t n = original.zones.size();
    ASSERT_EQ(imported.zones.size(), n + measured.size());
    for (std::size_t k = 0; k < measured.size(); ++k) {
        const ZoneRecord& b = imported.zones[n + k];
        EXPECT_EQ(b.points, measured[k]->points) << k;
        EXPECT_EQ(b.spacingX, measured[k]->spacingX) << k;
        EXPECT_EQ(b.spacingY, measured[k]->spacingY) << k;
    }
}

TEST_F(CsvCli, MalformedRowsAreReportedByLineAndNothingIsWritten) {
    std::ofstream(Out("bad.csv")) << "x,y,value\n0,0,-300\n20,zero,-310\n40,0\n";
    const auto r =
        testing::RunCli("import-csv " + kDeck + " " + Out("bad.csv") + " -o " + Out("o.xsy"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("第3行"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("第4行"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(Out("o.xsy")));

    EXPECT_EQ(testing::RunCli("export-csv " + kDeck).status, 1);
    EXPECT_EQ(testing::RunCli("import-csv " + kDeck + " -o x.xsy").status, 1);
}

TEST_F(CsvCli, ImportOfPlainRowsNamesTheZone) {
    std::ofstream(Out("plain.csv")) << "0,0,-300\n30,0,-310\n0,30,-320\n30,30,-330\n";
    const auto r = testing::RunCli("import-csv " + kDeck + " " + Out("plain.csv") + " -o " +
                                   Out("o.xsy") + " --name 东侧 --type gradient");
    ASSERT_EQ(r.status, 0) << r.err;
    Project p;
    ASSERT_EQ(LoadProjectFile(Out("o.xsy"), p), LoadStatus::Ok);
    const ZoneRecord& z = p.zones.back();
    EXPECT_EQ(z.zoneName.Utf8(), "东侧");
    EXPECT_EQ(z.testType, kGradientTest);
    EXPECT_EQ(z.spacingX, 30);
    EXPECT_EQ(z.PointCount(), 4);
}

TEST_F(CsvCli, FrequencyPlotAsPngAndSvg) {
    auto r = testing::RunCli("render " + kDeck + " --zone 2 --item frequency -o " + Out("f.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(QImage(QString::fromStdString(Out("f.png"))).size(), QSize(1000, 750));
    r = testing::RunCli("render " + kDeck + " --zone 2 --item frequency --size 600x500 -o " +
                        Out("f.svg"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(testing::ReadText(Out("f.svg")).find("<svg"), std::string::npos);
    EXPECT_EQ(
        testing::RunCli("render " + kDeck + " --zone 2 --item frequency -o " + Out("f.bmp")).status,
        1);
    EXPECT_EQ(
        testing::RunCli("render " + kDeck + " --zone 9 --item frequency -o " + Out("f.png")).status,
        2);
}

}  // namespace
}  // namespace corvane
