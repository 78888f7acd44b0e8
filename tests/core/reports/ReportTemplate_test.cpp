#include <gtest/gtest.h>

#include "ReportTemplateSource.h"
#include "assessment/ZoneStatistics.h"
#include "platform/FileUtil.h"
#include "reports/DocxLayout.h"
#include "reports/DocxWordSession.h"
#include "reports/WordReportFile.h"
#include "reports/WordReportScript.h"
#include "text/Utf32Text.h"

using namespace corvane;

namespace {

const std::string kTemplate = CORVANE_SOURCE_DIR "/res/report/CorvaneReport.docx";

DocxDocument LoadTemplate() {
    DocxPackage package;
    DocxDocument doc;
    std::string error;
    EXPECT_TRUE(package.ReadFile(kTemplate, &error)) << error;
    EXPECT_TRUE(doc.Load(package, &error)) << error;
    return doc;
}

// The document's lines, page by page as the explicit page breaks divide it.
std::vector<std::vector<std::string>> Pages(const DocxDocument& doc) {
    std::vector<std::vector<std::string>> pages(1);
    for (const std::string& line : doc.Lines()) {
        if (line == "\f") {
            pages.emplace_back();
        } else {
            pages.back().push_back(line);
        }
    }
    return pages;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// A ticked potential zone of four points: one in each class, two below -350.
ZoneRecord SmallZone(const std::string& name) {
    ZoneRecord z;
    z.zoneName.SetUtf8(name);
    z.zoneDesc.SetUtf8("描述");
    z.ticked = 1;
    z.points = {{0, 0, -100}, {20, 0, -300}, {0, 20, -400}, {20, 20, -380}};
    ComputeZoneStats(z);
    return z;
}

std::vector<std::string> SmallZoneLines(int k, const std::string& name) {
    return {"测区：" + std::to_string(k),
            "测区名(描述信息)：" + name + "(描述)",
            "测试类型：电位测试",
            "测点间距：X=20(cm)，Y=20(cm)",
            "测点数N：4",
            "电位值范围：-400～-100(mV)",
            "平均电位值：-295(mV)",
            "电位水平(mV)\t测点数n\t比例n/N\t钢筋锈蚀状况",
            "大于-200\t1\t25%\t无锈蚀活动或锈蚀活动性不确定，锈蚀概率5%",
            "-200～-350\t1\t25%\t钢筋发生锈蚀的概率为50%，可能存在锈蚀现象",
            "小于-350\t2\t50%\t钢筋发生锈蚀的概率为95%",
            "结论：",
            "附：测区检测结果平面图",
            "（建议从处理软件中选择性复制并粘贴数据图标，或数据色谱图，或等值区色谱图）",
            ""};
}

// Fills the template and checks it line by line against the template with
// each blank filled: nothing typed anywhere else, no blank filled twice.
void ExpectBlanksFilled(const ReportSettings& s, int zones) {
    Project project;
    for (int i = 0; i < zones; ++i) {
        project.zones.push_back(SmallZone("Z" + std::to_string(i + 1)));
    }
    const ReportDate today{2026, 1, 9};
    const std::vector<std::vector<std::string>> blank = Pages(LoadTemplate());
    ASSERT_EQ(blank.size(), 3u);

    DocxDocument doc = LoadTemplate();
    DocxWordSession word(doc);
    ASSERT_TRUE(RunWordReport(word, project, s, today));
    const std::vector<std::vector<std::string>> filled = Pages(doc);

    std::vector<std::string> cover = blank[0];
    cover[7] += s.reportNumber;
    cover[15] = s.projectName;
    cover[17] = s.commissioningUnit;
    cover[19] = s.testContent;
    cover[28] = s.testingUnit;
    cover[29] = "2026年1月9日";

    std::vector<std::string> body = blank[1];
    body[1] += s.projectName;
    body[2] += s.constructionUnit;
    body[3] += s.supervisionUnit;
    body[4] += s.designUnit;
    body[5] += s.testContent;
    body[8] = s.projectName + "工程位于" + s.projectAddress + "，为" + s.structure + "结构。由" +
              s.constructionUnit + "施工，开工时间为2003年9月。";
    body.insert(body.begin() + 9, "受" + s.commissioningUnit + "委托，我所对" + s.projectName +
                                      "钢筋锈蚀情况进行了检测。 ");
    ASSERT_EQ(body[20], "");  // the zone area, after the overview's second paragraph
    body.erase(body.begin() + 20);
    for (int k = zones; k >= 1; --k) {
        const std::vector<std::string> lines = SmallZoneLines(k, "Z" + std::to_string(k));
        body.insert(body.begin() + 20, lines.begin(), lines.end());
    }
    body.insert(body.begin() + 20 + 15 * zones, "");

    const int pages = static_cast<int>(DocxPageStarts(doc).size());
    std::vector<std::string> last = blank[2];
    last[1] = "本检测报告共" + std::to_string(pages - 1) + "页（不含封面）。";
    last[14] = "2025年6月7日" + last[14];
    last[20] += s.participants;
    last[32] += s.testingUnit;
    last[33] += "2026年1月9日";
    last.insert(last.begin() + 36,
                {"六、附原始数据", "    （ 建议从处理软件中复制并粘贴原始数据的Excel列表）"});

    ASSERT_EQ(filled.size(), 3u);
    EXPECT_EQ(filled[0], cover);
    EXPECT_EQ(filled[1], body);
    EXPECT_EQ(filled[2], last);
}

ReportSettings Ordinary() {
    ReportSettings s;
    s.reportNumber = "JC-017";
    s.projectName = "滨江大桥";
    s.startDate = {2003, 9, 1};
    s.testDate = {2025, 6, 7};
    s.projectAddress = "江北区";
    s.structure = "混凝土";
    s.participants = "张工";
    s.testContent = "钢筋锈蚀";
    s.commissioningUnit = "管理处";
    s.testingUnit = "检测中心";
    s.constructionUnit = "路桥集团";
    s.supervisionUnit = "监理公司";
    s.designUnit = "设计院";
    return s;
}

}  // namespace

// The checked-in template is exactly what its sources make.
TEST(ReportTemplate, CheckedInFileMatchesItsSources) {
    std::vector<std::uint8_t> built;
    std::string error;
    ASSERT_TRUE(reporttemplate::BuildReportTemplate(CORVANE_SOURCE_DIR "/res/report/template",
                                                    built, &error))
        << error;
    std::vector<std::uint8_t> onDisk;
    ASSERT_TRUE(ReadWholeFile(kTemplate, onDisk));
    EXPECT_TRUE(built == onDisk) << "run corvane-make-report-template";
}

// Every paragraph of the template fits on one printed line, so that the
// lines the report counts are the lines a reader sees.
TEST(ReportTemplate, EveryParagraphIsOneLine) {
    const DocxDocument doc = LoadTemplate();
    for (const DocxBlock& block : doc.blocks) {
        const auto& p = std::get<DocxParagraph>(block);
        const DocxParagraphMetrics m = doc.styles.Resolve(p.format);
        EXPECT_EQ(DocxLineStarts(p, m, doc.page.TextWidth()).size(), 1u) << U32ToUtf8(p.Text());
    }
    EXPECT_EQ(DocxPageStarts(doc).size(), 3u);
    EXPECT_EQ(doc.page.firstPageNumber, 0);
}

TEST(ReportTemplate, BlanksAreWhereTheMovesLead) {
    ExpectBlanksFilled(Ordinary(), 1);
    // The defaults, as a first report gets them.
    ReportSettings defaults;
    defaults.startDate = Ordinary().startDate;
    defaults.testDate = Ordinary().testDate;
    ExpectBlanksFilled(defaults, 2);
}

// The longest texts the settings dialog takes, and zones over several pages:
// the cover still holds its page, and the closing blanks are still found on
// the last page.
TEST(ReportTemplate, BlanksHoldWithTheLongestTextsAndManyZones) {
    ReportSettings s = Ordinary();
    s.reportNumber = Repeat("编", 12) + "1";
    for (std::string* text : {&s.projectName, &s.projectAddress, &s.structure, &s.participants,
                              &s.testContent, &s.commissioningUnit, &s.testingUnit,
                              &s.constructionUnit, &s.supervisionUnit, &s.designUnit}) {
        *text = Repeat("测", 50);
    }
    ExpectBlanksFilled(s, 7);
}

TEST(ReportTemplate, FoundBesideTheProgram) {
    std::string error;
    const std::filesystem::path found = FindReportTemplate(&error);
    // The build puts a copy beside the test programs.
    EXPECT_EQ(found.filename(), "CorvaneReport.docx") << error;
    EXPECT_EQ(ReportTemplateCandidates().front().parent_path(), found.parent_path());
}
