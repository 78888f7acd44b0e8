#include <gtest/gtest.h>

#include <algorithm>

#include "RecordingWordSession.h"
#include "assessment/ZoneStatistics.h"
#include "document/ProjectFile.h"
#include "reports/WordReportScript.h"

using namespace corvane;
using corvane::testing::RecordingWordSession;

namespace {

Project BridgeDeck() {
    Project p;
    EXPECT_EQ(LoadProjectFile(CORVANE_EXAMPLES_DIR "/bridge-deck.xsy", p), LoadStatus::Ok);
    return p;
}

ReportSettings Settings() {
    ReportSettings s;
    s.reportNumber = "JC-2026-017";
    s.projectName = "滨江大桥";
    s.startDate = {2019, 4, 8};
    s.testDate = {2026, 11, 3};
    s.projectAddress = "江北区滨江路";
    s.structure = "预应力混凝土";
    s.instrument = "锈蚀仪";
    s.participants = "张工、李工";
    s.testContent = "钢筋锈蚀";
    s.commissioningUnit = "市桥梁管理处";
    s.testingUnit = "市建设工程质量检测中心";
    s.constructionUnit = "路桥集团";
    s.supervisionUnit = "华建监理";
    s.designUnit = "市政设计院";
    return s;
}

constexpr ReportDate kToday{2026, 11, 20};

std::vector<std::string> ZoneSection(int table, const std::vector<std::string>& lines,
                                     const std::vector<std::string>& cells) {
    std::vector<std::string> v;
    for (const std::string& line : lines) {
        v.push_back("TypeText|" + line + "\n");
    }
    v.push_back("AddTable|4 4 1 0");
    v.push_back("MoveDown|4");
    v.push_back(
        "TypeText|结论：\n附：测区检测结果平面图\n（建议从处理软件中选择性复制并粘贴数据图标，"
        "或数据色谱图，或等值区色谱图）\n\n");
    const char* widths[] = {"100", "65", "65", "190"};
    const std::string t = std::to_string(table);
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            v.push_back("SetCellWidth|" + t + " " + std::to_string(r) + " " + std::to_string(c) +
                        " " + widths[c - 1]);
        }
    }
    for (int i = 0; i < 16; ++i) {
        v.push_back("SetCellText|" + t + " " + std::to_string(i / 4 + 1) + " " +
                    std::to_string(i % 4 + 1) + " " + cells[static_cast<std::size_t>(i)]);
    }
    return v;
}

const std::vector<std::string> kPotentialHead{"电位水平(mV)", "测点数n", "比例n/N", "钢筋锈蚀状况"};
const std::string kPot5 = "无锈蚀活动或锈蚀活动性不确定，锈蚀概率5%";
const std::string kPot50 = "钢筋发生锈蚀的概率为50%，可能存在锈蚀现象";
const std::string kPot95 = "钢筋发生锈蚀的概率为95%";

std::vector<std::string> Cells(std::vector<std::string> rows) {
    std::vector<std::string> v = kPotentialHead;
    v.insert(v.end(), rows.begin(), rows.end());
    return v;
}

// The calls of the zone sections only: from the first "测区：" to PageCount.
std::vector<std::string> SectionCalls(const std::vector<std::string>& calls) {
    auto first = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("TypeText|测区：", 0) == 0;
    });
    auto last = std::find(calls.begin(), calls.end(), "PageCount");
    return {first, last};
}

std::vector<std::string> Matching(const std::vector<std::string>& calls, const std::string& start) {
    std::vector<std::string> v;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(v),
                 [&](const std::string& c) { return c.rfind(start, 0) == 0; });
    return v;
}

}  // namespace

// The whole script against the sample project (zones A1, B2 and E5 ticked).
TEST(WordReportScript, CallsForTheBridgeDeck) {
    RecordingWordSession word;
    word.pages = 5;
    ASSERT_TRUE(RunWordReport(word, BridgeDeck(), Settings(), kToday));

    std::vector<std::string> expected{
        "MoveDown|7",
        "MoveRight|3",
        "TypeText|JC-2026-017",
        "MoveDown|8",
        "SetText|滨江大桥",
        "MoveDown|2",
        "SetText|市桥梁管理处",
        "MoveDown|2",
        "SetText|钢筋锈蚀",
        "MoveDown|9",
        "TypeText|市建设工程质量检测中心",
        "MoveDown|1",
        "TypeText|2026年11月20日",
        "GoTo|1 2 0 1",
        "MoveDown|1",
        "MoveRight|5",
        "TypeText|滨江大桥",
        "MoveDown|1",
        "TypeText|路桥集团",
        "MoveDown|1",
        "TypeText|华建监理",
        "MoveDown|1",
        "TypeText|市政设计院",
        "MoveDown|1",
        "TypeText|钢筋锈蚀",
        "MoveDown|3",
        "TypeText|"
        "滨江大桥工程位于江北区滨江路，为预应力混凝土结构。由路桥集团施工，开工时间为2019年"
        "4月。\n受市桥梁管理处委托，我所对滨江大桥钢筋锈蚀情况进行了检测。 ",
        "MoveDown|11",
    };
    for (const auto& section : {
             ZoneSection(0,
                         {"测区：1", "测区名(描述信息)：A1区(跨中底板)", "测试类型：电位测试",
                          "测点间距：X=20(cm)，Y=20(cm)", "测点数N：300",
                          "电位值范围：-487～-155(mV)", "平均电位值：-237(mV)"},
                         Cells({"大于-200", "87", "28%", kPot5, "-200～-350", "184", "61%", kPot50,
                                "小于-350", "29", "9%", kPot95})),
             ZoneSection(1,
                         {"测区：2", "测区名(描述信息)：B2区(伸缩缝附近)", "测试类型：电位测试",
                          "测点间距：X=20(cm)，Y=20(cm)", "测点数N：1200",
                          "电位值范围：-505～-134(mV)", "平均电位值：-268(mV)"},
                         Cells({"大于-200", "338", "28%", kPot5, "-200～-350", "589", "49%", kPot50,
                                "小于-350", "273", "22%", kPot95})),
             ZoneSection(2,
                         {"测区：3", "测区名(描述信息)：E5区(悬臂端)", "测试类型：电位测试",
                          "测点间距：X=20(cm)，Y=20(cm)", "测点数N：80",
                          "电位值范围：-351～-228(mV)", "平均电位值：-291(mV)"},
                         Cells({"大于-200", "0", "0%", kPot5, "-200～-350", "79", "98%", kPot50,
                                "小于-350", "1", "1%", kPot95})),
         }) {
        expected.insert(expected.end(), section.begin(), section.end());
    }
    for (const char* call : {
             "PageCount",
             "GoTo|1 2 0 4",
             "MoveDown|1",
             "MoveRight|6",
             "TypeText|4",
             "GoTo|1 2 0 4",
             "MoveDown|14",
             "TypeText|2026年11月3日",
             "MoveDown|6",
             "TypeText|张工、李工",
             "MoveDown|12",
             "TypeText|市建设工程质量检测中心",
             "MoveDown|1",
             "TypeText|2026年11月20日",
             "MoveDown|1",
             "MoveDown|1",
             "TypeText|\n六、附原始数据\n    （ 建议从处理软件中复制并粘贴原始数据的Excel列表）",
             "GoTo|0 2 0 1",
         }) {
        expected.emplace_back(call);
    }
    EXPECT_EQ(word.calls, expected);
}

TEST(WordReportScript, RatioTakesTheQuotientFirst) {
    const struct {
        int n, total;
        const char* text;
    } cases[] = {{29, 100, "28%"}, {1, 3, "33%"},  {87, 300, "28%"},
                 {0, 5, "0%"},     {5, 5, "100%"}, {0, 0, "0%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(RatioText(c.n, c.total), c.text) << c.n << "/" << c.total;
    }
}

// Ticking the gradient zone C3 and the empty zone D4 and unticking A1: the
// sections follow the ticks, numbered without gaps.
TEST(WordReportScript, TickedZonesOnlyNumberedWithoutGaps) {
    Project p = BridgeDeck();
    p.zones[0].ticked = 0;
    p.zones[2].ticked = 1;
    p.zones[3].ticked = 1;
    RecordingWordSession word;
    ASSERT_TRUE(RunWordReport(word, p, Settings(), kToday));
    const std::vector<std::string> calls = SectionCalls(word.calls);

    EXPECT_EQ(Matching(calls, "TypeText|测区"),
              (std::vector<std::string>{
                  "TypeText|测区：1\n", "TypeText|测区名(描述信息)：B2区(伸缩缝附近)\n",
                  "TypeText|测区：2\n", "TypeText|测区名(描述信息)：C3区(梯度测试区)\n",
                  "TypeText|测区：3\n", "TypeText|测区名(描述信息)：D4区(未测)\n",
                  "TypeText|测区：4\n", "TypeText|测区名(描述信息)：E5区(悬臂端)\n"}));
    EXPECT_EQ(Matching(calls, "AddTable").size(), 4u);
}

// A gradient zone prints the gradient labels and texts, its class counts
// following the labels (values within 150 in the row "小于150").
TEST(WordReportScript, GradientZoneGetsTheGradientLabels) {
    Project p = BridgeDeck();
    for (ZoneRecord& z : p.zones) {
        z.ticked = 0;
    }
    p.zones[2].ticked = 1;
    RecordingWordSession word;
    ASSERT_TRUE(RunWordReport(word, p, Settings(), kToday));
    const std::vector<std::string> calls = SectionCalls(word.calls);
    EXPECT_EQ(Matching(calls, "TypeText|测试类型"),
              std::vector<std::string>{"TypeText|测试类型：梯度测试\n"});
    EXPECT_EQ(Matching(calls, "SetCellText|0 2"),
              (std::vector<std::string>{
                  "SetCellText|0 2 1 小于150", "SetCellText|0 2 2 128", "SetCellText|0 2 3 80%",
                  "SetCellText|0 2 4 无锈蚀活动或锈蚀活动性不确定，锈蚀概率20%"}));
    EXPECT_EQ(Matching(calls, "SetCellText|0 3"),
              (std::vector<std::string>{"SetCellText|0 3 1 150～200", "SetCellText|0 3 2 13",
                                        "SetCellText|0 3 3 8%",
                                        "SetCellText|0 3 4 钢筋发生锈蚀的概率为50%"}));
    EXPECT_EQ(Matching(calls, "SetCellText|0 4"),
              (std::vector<std::string>{"SetCellText|0 4 1 大于200", "SetCellText|0 4 2 19",
                                        "SetCellText|0 4 3 11%",
                                        "SetCellText|0 4 4 钢筋发生锈蚀的概率为80%"}));
}

TEST(WordReportScript, ZoneWithoutPoints) {
    Project p = BridgeDeck();
    for (ZoneRecord& z : p.zones) {
        z.ticked = 0;
    }
    p.zones[3].ticked = 1;
    RecordingWordSession word;
    ASSERT_TRUE(RunWordReport(word, p, Settings(), kToday));
    const std::vector<std::string> calls = SectionCalls(word.calls);
    EXPECT_EQ(Matching(calls, "TypeText|测点数N"),
              std::vector<std::string>{"TypeText|测点数N：0\n"});
    EXPECT_EQ(Matching(calls, "TypeText|电位值范围"),
              std::vector<std::string>{"TypeText|电位值范围：0～0(mV)\n"});
    EXPECT_EQ(Matching(calls, "SetCellText|0 2 3"),
              std::vector<std::string>{"SetCellText|0 2 3 0%"});
    EXPECT_EQ(Matching(calls, "SetCellText|0 4 2"),
              std::vector<std::string>{"SetCellText|0 4 2 0"});
}

// A line break inside a user's text would move every blank after it.
TEST(WordReportScript, UserTextsAreTypedAsOneLine) {
    ReportSettings s = Settings();
    s.reportNumber = "A\nB";
    s.participants = "张工\r\n李工";
    Project p = BridgeDeck();
    p.zones[0].zoneName.SetUtf8("A1\n区");
    RecordingWordSession word;
    ASSERT_TRUE(RunWordReport(word, p, s, kToday));
    EXPECT_EQ(word.calls[2], "TypeText|A B");
    EXPECT_NE(std::find(word.calls.begin(), word.calls.end(), "TypeText|张工  李工"),
              word.calls.end());
    EXPECT_NE(std::find(word.calls.begin(), word.calls.end(),
                        "TypeText|测区名(描述信息)：A1 区(跨中底板)\n"),
              word.calls.end());
}

// The project's own scale: one table row per class with the scale's texts,
// levels on the electrode's scale, and a line naming the electrode.
TEST(WordReportScript, ZoneTableFollowsTheProjectsCriteriaAndElectrode) {
    Project p = BridgeDeck();
    for (ZoneRecord& z : p.zones) {
        z.ticked = 0;
    }
    p.zones[0].ticked = 1;
    p.zones[0].points = {{0, 0, -300}, {20, 0, -200}, {40, 0, -100}, {60, 0, 10}};
    CorrosionCriteria& c = p.header.criteria[0];
    c.levelCount = 3;
    c.threshold[0] = 350;
    c.threshold[1] = 250;
    c.threshold[2] = 150;
    const char* texts[] = {"甲", "乙", "丙", "丁"};
    for (int i = 0; i < 4; ++i)
        c.text[static_cast<std::size_t>(i)].SetUtf8(texts[i]);
    p.header.electrode = ReferenceElectrode::Calomel;
    ComputeAllZoneStats(p);

    RecordingWordSession word;
    ASSERT_TRUE(RunWordReport(word, p, Settings(), kToday));
    const std::vector<std::string> calls = SectionCalls(word.calls);
    EXPECT_EQ(Matching(calls, "TypeText|参比电极"),
              std::vector<std::string>{"TypeText|参比电极：饱和甘汞电极\n"});
    EXPECT_EQ(Matching(calls, "AddTable"), std::vector<std::string>{"AddTable|5 4 1 0"});
    // On the copper/copper-sulphate scale the points are -375, -275, -175, -65.
    EXPECT_EQ(Matching(calls, "SetCellText|0 2"),
              (std::vector<std::string>{"SetCellText|0 2 1 大于-75", "SetCellText|0 2 2 1",
                                        "SetCellText|0 2 3 25%", "SetCellText|0 2 4 丁"}));
    EXPECT_EQ(Matching(calls, "SetCellText|0 5"),
              (std::vector<std::string>{"SetCellText|0 5 1 小于-275", "SetCellText|0 5 2 1",
                                        "SetCellText|0 5 3 25%", "SetCellText|0 5 4 甲"}));
}

namespace corvane {
namespace {

// With a picture source, each ticked zone's picture follows its result table
// (the insertion point just below it); a zone the source declines gets none.
TEST(WordReportScript, ZonePicturesFollowTheirTables) {
    Project p = BridgeDeck();
    p.zones[3].ticked = 1;  // D4, without points
    std::vector<std::string> asked;
    const ZonePictureFn picture = [&](const ProjectHeader&,
                                      const ZoneRecord& z) -> std::optional<ReportPicture> {
        asked.push_back(z.zoneName.Utf8());
        if (z.points.empty()) {
            return std::nullopt;
        }
        return ReportPicture{std::vector<std::uint8_t>(static_cast<std::size_t>(z.PointCount())),
                             400, 300};
    };
    RecordingWordSession word;
    ASSERT_TRUE(RunWordReport(word, p, Settings(), kToday, nullptr, picture));
    EXPECT_EQ(asked, (std::vector<std::string>{"A1区", "B2区", "D4区", "E5区"}));
    std::vector<std::string> pictures;
    for (std::size_t i = 0; i < word.calls.size(); ++i) {
        if (word.calls[i].rfind("InsertPicture|", 0) == 0) {
            ASSERT_GE(i, 2u);
            EXPECT_EQ(word.calls[i - 1], "MoveDown|4");
            EXPECT_EQ(word.calls[i - 2].rfind("AddTable|", 0), 0u);
            pictures.push_back(word.calls[i]);
        }
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"InsertPicture|300 bytes 400 300",
                                                  "InsertPicture|1200 bytes 400 300",
                                                  "InsertPicture|80 bytes 400 300"}));
}

}  // namespace
}  // namespace corvane
