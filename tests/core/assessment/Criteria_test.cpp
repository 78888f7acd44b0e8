#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "assessment/CriteriaTable.h"
#include "assessment/PointJudgement.h"
#include "assessment/ResultPanelTexts.h"
#include "assessment/ZoneStatistics.h"
#include "text/GbkText.h"

using namespace corvane;

namespace {

ProjectHeader HeaderWith(CriteriaPreset preset, ReferenceElectrode electrode) {
    ProjectHeader h;
    const CriteriaTable t = PresetPotentialTable(preset);
    EXPECT_EQ(CheckCriteriaTable(t), "");
    StoreCriteriaTable(t, h.criteria[0]);
    h.electrode = electrode;
    return h;
}

// The ASTM C876 classes counted straight from the published bounds on the
// copper/copper-sulphate scale, given the electrode's reading offset.
std::array<int, 3> AstmCount(const std::vector<int>& readings, int offsetToCse) {
    std::array<int, 3> n{};  // corrosion, uncertain, no corrosion
    for (int r : readings) {
        const int cse = r + offsetToCse;
        if (cse < -350) {
            ++n[0];
        } else if (cse < -200) {
            ++n[1];
        } else {
            ++n[2];
        }
    }
    return n;
}

}  // namespace

TEST(CriteriaJudgement, AstmPresetCountsMatchAnIndependentCountOnEveryElectrode) {
    std::mt19937 rng(15);
    std::uniform_int_distribution<int> value(-600, 100);
    std::vector<int> readings{-351, -350, -201, -200, -276, -275, -125, -124, -231, -230, -81, -80};
    for (int i = 0; i < 400; ++i)
        readings.push_back(value(rng));

    // Offsets onto the copper/copper-sulphate scale from the electrodes'
    // potentials against the hydrogen electrode (316, 197, 241 mV).
    const std::pair<ReferenceElectrode, int> electrodes[] = {
        {ReferenceElectrode::CopperSulphate, 0},
        {ReferenceElectrode::SilverChloride, -119},
        {ReferenceElectrode::Calomel, -75},
    };
    for (const auto& [electrode, offset] : electrodes) {
        const ProjectHeader h = HeaderWith(CriteriaPreset::AstmC876, electrode);
        ZoneRecord z;
        for (std::size_t i = 0; i < readings.size(); ++i)
            z.points.push_back({static_cast<int>(i) * 10, 0, readings[i]});
        ComputeZoneStats(z, h);
        const std::array<int, 3> expected = AstmCount(readings, offset);
        EXPECT_EQ(z.stats.classes, 3);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(z.stats.classCount[static_cast<std::size_t>(c)], expected[c])
                << "electrode " << static_cast<int>(electrode) << " class " << c;

        // The result panel shows the same counts with the preset's probabilities.
        const ResultPanelTexts t = MakeResultPanelTexts(z, h);
        ASSERT_EQ(t.rows.size(), 3u);
        EXPECT_EQ(t.rows[0].count, std::to_string(expected[2]));
        EXPECT_EQ(t.rows[0].probability, "10%");
        EXPECT_EQ(t.rows[2].count, std::to_string(expected[0]));
        EXPECT_EQ(t.rows[2].probability, "90%");
    }
}

TEST(CriteriaJudgement, LevelsAreShownOnTheElectrodesScale) {
    const ProjectHeader cse =
        HeaderWith(CriteriaPreset::AstmC876, ReferenceElectrode::CopperSulphate);
    const ProjectHeader sce = HeaderWith(CriteriaPreset::AstmC876, ReferenceElectrode::Calomel);
    const CorrosionCriteria& c = cse.criteria[0];
    EXPECT_EQ(ClassLevelText(c, true, cse.electrode, 2), "大于-200");
    EXPECT_EQ(ClassLevelText(c, true, cse.electrode, 1), "-200～-350");
    EXPECT_EQ(ClassLevelText(c, true, cse.electrode, 0), "小于-350");
    EXPECT_EQ(ClassLevelText(c, true, sce.electrode, 2), "大于-125");
    EXPECT_EQ(ClassLevelText(c, true, sce.electrode, 0), "小于-275");
    // Gradients are differences: no electrode moves them.
    EXPECT_EQ(ClassLevelText(sce.criteria[1], false, sce.electrode, 0), "大于200");

    // -275 mV against calomel is -350 on the copper/copper-sulphate scale.
    EXPECT_EQ(JudgementText(sce, 0, -276), "发生锈蚀的概率大于90%");
    EXPECT_EQ(JudgementText(sce, 0, -274), "锈蚀活动性不确定");
    EXPECT_EQ(JudgementText(sce, 1, -276), "钢筋发生锈蚀的概率为80%");  // gradient: as read
}

TEST(CriteriaJudgement, AFourLevelScaleDrivesStatisticsPanelAndPointClasses) {
    ProjectHeader h;
    const CriteriaTable t{
        {500, 350, 200, 100}, {99, 90, 50, 20, 1}, {"严重", "高", "中", "低", "无"}};
    ASSERT_EQ(CheckCriteriaTable(t), "");
    StoreCriteriaTable(t, h.criteria[0]);
    Project p;
    p.header = h;
    ZoneRecord z;
    for (int v : {-600, -500, -400, -300, -150, -100, 50})
        z.points.push_back({0, 0, v});
    p.zones.push_back(z);
    ComputeAllZoneStats(p);
    const ZoneStats& s = p.zones[0].stats;
    EXPECT_EQ(s.classes, 5);
    EXPECT_EQ((std::vector<int>(s.classCount.begin(), s.classCount.begin() + 5)),
              (std::vector<int>{1, 2, 1, 1, 2}));
    const ResultPanelTexts texts = MakeResultPanelTexts(p.zones[0], p.header);
    ASSERT_EQ(texts.rows.size(), 5u);
    EXPECT_EQ(texts.rows[0], (ResultRow{"大于-100", "2", "28%", "1%"}));
    EXPECT_EQ(texts.rows[2], (ResultRow{"-200～-350", "1", "14%", "50%"}));
    EXPECT_EQ(texts.rows[4], (ResultRow{"小于-500", "1", "14%", "99%"}));
    // The point judgement (on the magnitude, >=) of the same scale.
    EXPECT_EQ(ClassifyPoint(p, 0, 1), 0);
    EXPECT_EQ(ClassifyPoint(p, 0, 4), 3);
    EXPECT_EQ(ProbabilityText(p.header.criteria[0], ClassifyPoint(p, 0, 6)), "1%");
}

TEST(CriteriaTable, InvalidTablesAreRefusedWithTheReason) {
    const std::string longText(50, '\x41');  // 50 bytes: fine
    std::string tooLong;
    for (int i = 0; i < 50; ++i)
        tooLong += "锈";  // 100 bytes in GBK
    struct Case {
        CriteriaTable table;
        const char* part;  // a piece the message must hold
    };
    const Case cases[] = {
        {{{}, {5}, {"a"}}, "1～9"},
        {{{900, 800, 700, 600, 500, 400, 300, 200, 100, 50},
          {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
          {"", "", "", "", "", "", "", "", "", "", ""}},
         "1～9"},
        {{{350, 350}, {95, 50, 5}, {"a", "b", "c"}}, "严格"},
        {{{200, 350}, {95, 50, 5}, {"a", "b", "c"}}, "严格"},
        {{{350, 0}, {95, 50, 5}, {"a", "b", "c"}}, "大于0"},
        {{{350, 200}, {95, 101, 5}, {"a", "b", "c"}}, "0～100"},
        {{{350, 200}, {95, 50, -1}, {"a", "b", "c"}}, "0～100"},
        {{{350, 200}, {95, 50}, {"a", "b", "c"}}, "等级"},
        {{{350, 200}, {95, 50, 5}, {"a", tooLong, "c"}}, "太长"},
        {{{350, 200}, {95, 50, 5}, {"a", "b", "\xF0\x9F\x98\x80"}}, "无法保存"},
    };
    for (const Case& c : cases) {
        const std::string message = CheckCriteriaTable(c.table);
        EXPECT_NE(message.find(c.part), std::string::npos) << message;
    }
    // Just within the limits.
    std::string fits;
    for (int i = 0; i < 49; ++i)
        fits += "锈";
    EXPECT_EQ(CheckCriteriaTable({{1}, {0, 100}, {fits + "A", longText}}), "");
    for (CriteriaPreset preset :
         {CriteriaPreset::ProgramDefaults, CriteriaPreset::AstmC876, CriteriaPreset::GbT50344})
        EXPECT_EQ(CheckCriteriaTable(PresetPotentialTable(preset)), "");
}

TEST(CriteriaTable, AnUnchangedTableLeavesEveryByteOfTheScale) {
    CorrosionCriteria c = CorrosionCriteria::PotentialDefaults();
    c.threshold[7] = 1234;  // slots beyond the levels in use
    c.probability[9] = 77;
    c.text[1].bytes[98] = 'x';  // a byte after the text's NUL
    const CorrosionCriteria before = c;
    StoreCriteriaTable(TableOf(c), c);
    EXPECT_EQ(c, before);

    // Fewer levels: the stored count shrinks, the rest is left alone.
    StoreCriteriaTable({{300}, {70, 10}, {"锈蚀", "无锈蚀"}}, c);
    EXPECT_EQ(c.levelCount, 1);
    EXPECT_EQ(c.threshold[1], 200);
    EXPECT_EQ(c.text[1].Utf8(), "无锈蚀");
    EXPECT_EQ(TableOf(c), (CriteriaTable{{300}, {70, 10}, {"锈蚀", "无锈蚀"}}));
}

TEST(ReferenceElectrode, ScalesMoveByTheElectrodePotentials) {
    EXPECT_EQ(ToCopperSulphateScale(ReferenceElectrode::Calomel, -275), -350);
    EXPECT_EQ(ToCopperSulphateScale(ReferenceElectrode::SilverChloride, -231), -350);
    EXPECT_EQ(ToCopperSulphateScale(ReferenceElectrode::CopperSulphate, -231), -231);
    EXPECT_EQ(FromCopperSulphateScale(ReferenceElectrode::SilverChloride, -200), -81);
    // Far out values saturate instead of wrapping.
    EXPECT_EQ(ToCopperSulphateScale(ReferenceElectrode::Calomel, std::numeric_limits<int>::min()),
              std::numeric_limits<int>::min());
    EXPECT_EQ(FromCopperSulphateScale(ReferenceElectrode::Calomel, std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());
}
