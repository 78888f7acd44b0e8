#include <gtest/gtest.h>

#include "assessment/ZoneStatistics.h"
#include "reports/ExcelReportScript.h"

using namespace corvane;

namespace {

class RecordingWorkbook final : public WorkbookSession {
public:
    std::vector<std::string> calls;
    void SetSheetName(const std::string& name) override { calls.push_back("Name|" + name); }
    void SetCellText(int row, int column, const std::string& text) override {
        calls.push_back("Cell|" + std::to_string(row) + " " + std::to_string(column) + " " + text);
    }
    void Merge(int row, int column, int rows, int columns) override {
        calls.push_back("Merge|" + std::to_string(row) + " " + std::to_string(column) + " " +
                        std::to_string(rows) + " " + std::to_string(columns));
    }
};

ZoneRecord Zone(const char* name, int testType, bool ticked, std::vector<PointRecord> points) {
    ZoneRecord z;
    z.zoneName.SetUtf8(name);
    z.zoneDesc.SetUtf8("d");
    z.testType = testType;
    z.ticked = ticked ? 1 : 0;
    z.spacingX = 25;
    z.spacingY = 30;
    z.points = std::move(points);
    ComputeZoneStats(z);
    return z;
}

std::vector<std::string> Header(int row, int k, const char* name, int points, const char* type) {
    const std::string r[] = {std::to_string(row),     std::to_string(row + 1),
                             std::to_string(row + 2), std::to_string(row + 3),
                             std::to_string(row + 4), std::to_string(row + 5)};
    return {"Cell|" + r[0] + " 1 测区：" + std::to_string(k),
            "Merge|" + r[0] + " 1 1 5",
            "Cell|" + r[1] + " 1 测区名(描述信息)：" + name + "(d)",
            "Merge|" + r[1] + " 1 1 5",
            "Cell|" + r[2] + " 1 测点数：" + std::to_string(points),
            "Merge|" + r[2] + " 1 1 5",
            "Cell|" + r[3] + " 1 测试类型：" + type,
            "Merge|" + r[3] + " 1 1 5",
            "Cell|" + r[4] + " 1 测点间距：X=25(cm)，Y=30(cm)",
            "Merge|" + r[4] + " 1 1 5",
            "Cell|" + r[5] + " 1 测点索引",
            "Cell|" + r[5] + " 2 电位值(mV)",
            "Cell|" + r[5] + " 3 X向位置(cm)",
            "Cell|" + r[5] + " 4 Y向位置(cm)",
            "Cell|" + r[5] + " 5 锈蚀概率"};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

// Ticked zones only, numbered from 1, running on without empty rows; a
// gradient zone is judged on the potential criteria; a zone without points
// has its six header rows only.
TEST(ExcelReportScript, SheetOfTheTickedZones) {
    Project p;
    p.zones.push_back(Zone("甲", kPotentialTest, true, {{0, 0, -350}, {25, 0, -200}}));
    p.zones.push_back(Zone("乙", kPotentialTest, false, {{0, 0, -500}}));
    p.zones.push_back(Zone("丙", kGradientTest, true, {{0, 30, 120}, {25, 30, -199}}));
    p.zones.push_back(Zone("丁", kPotentialTest, true, {}));
    p.zones.push_back(Zone("戊", kPotentialTest, true, {{50, 60, -349}}));
    RecordingWorkbook book;
    ASSERT_TRUE(RunExcelReport(book, p));

    std::vector<std::string> expected{"Name|zuHalvik-锈蚀仪报表"};
    Append(expected, Header(1, 1, "甲", 2, "电位测试"));
    Append(expected, {"Cell|7 1 1", "Cell|7 2 -350", "Cell|7 3 0", "Cell|7 4 0", "Cell|7 5 95%",
                      "Cell|8 1 2", "Cell|8 2 -200", "Cell|8 3 25", "Cell|8 4 0", "Cell|8 5 50%"});
    Append(expected, Header(9, 2, "丙", 2, "梯度测试"));
    Append(expected,
           {"Cell|15 1 1", "Cell|15 2 120", "Cell|15 3 0", "Cell|15 4 30", "Cell|15 5 5%",
            "Cell|16 1 2", "Cell|16 2 -199", "Cell|16 3 25", "Cell|16 4 30", "Cell|16 5 5%"});
    Append(expected, Header(17, 3, "丁", 0, "电位测试"));
    Append(expected, Header(23, 4, "戊", 1, "电位测试"));
    Append(expected,
           {"Cell|29 1 1", "Cell|29 2 -349", "Cell|29 3 50", "Cell|29 4 60", "Cell|29 5 50%"});
    EXPECT_EQ(book.calls, expected);
}

// Criteria that cannot judge give "0%".
TEST(ExcelReportScript, UnusableCriteriaGiveZeroPercent) {
    Project p;
    p.zones.push_back(Zone("甲", kPotentialTest, true, {{0, 0, -400}}));
    p.header.criteria[0].levelCount = 0;
    RecordingWorkbook book;
    ASSERT_TRUE(RunExcelReport(book, p));
    EXPECT_EQ(book.calls.back(), "Cell|7 5 0%");
}

TEST(ExcelReportScript, HasTickedZone) {
    Project p;
    EXPECT_FALSE(HasTickedZone(p));
    p.zones.push_back(Zone("甲", kPotentialTest, false, {}));
    EXPECT_FALSE(HasTickedZone(p));
    p.zones.push_back(Zone("乙", kPotentialTest, true, {}));
    EXPECT_TRUE(HasTickedZone(p));
}

// Another electrode than copper/copper-sulphate: a line names it under the
// test type of a potential zone, and the probabilities judge the readings
// moved onto the copper/copper-sulphate scale (-280 against silver/silver
// chloride is -399).
TEST(ExcelReportScript, ElectrodeLineAndJudgementOnItsScale) {
    Project p;
    p.header.electrode = ReferenceElectrode::SilverChloride;
    p.zones.push_back(Zone("甲", kPotentialTest, true, {{0, 0, -280}, {25, 0, -80}}));
    p.zones.push_back(Zone("丙", kGradientTest, true, {{0, 0, -280}}));
    RecordingWorkbook book;
    ASSERT_TRUE(RunExcelReport(book, p));
    auto at = [&](const std::string& call) {
        return std::find(book.calls.begin(), book.calls.end(), call) != book.calls.end();
    };
    EXPECT_TRUE(at("Cell|4 1 测试类型：电位测试"));
    EXPECT_TRUE(at("Cell|5 1 参比电极：银/氯化银电极"));
    EXPECT_TRUE(at("Cell|6 1 测点间距：X=25(cm)，Y=30(cm)"));
    EXPECT_TRUE(at("Cell|8 5 95%"));  // -399
    EXPECT_TRUE(at("Cell|9 5 5%"));   // -199
    // The gradient zone has no electrode line: its header is the usual five
    // rows, and its gradient is judged as read (280 gives 50%; moved like a
    // potential it would be 399 and 95%).
    EXPECT_TRUE(at("Cell|13 1 测试类型：梯度测试"));
    EXPECT_TRUE(at("Cell|14 1 测点间距：X=25(cm)，Y=30(cm)"));
    EXPECT_TRUE(at("Cell|16 5 50%"));
}
