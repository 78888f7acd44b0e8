#include "reports/WordReportScript.h"

#include <array>
#include <cstdio>
#include <string>

#include "assessment/PointJudgement.h"
#include "assessment/ResultPanelTexts.h"

namespace corvane {
namespace {

// A user's text typed as one line: a line break inside it would shift every
// line the later moves count.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

std::string Num(int v) {
    return std::to_string(v);
}

std::string ChineseDate(const ReportDate& d) {
    return Num(d.year) + "年" + Num(d.month) + "月" + Num(d.day) + "日";
}

// The closing page's dates: the year with four digits.
std::string ChineseDate4(const ReportDate& d) {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", d.year);
    return year + ("年" + Num(d.month) + "月" + Num(d.day) + "日");
}

std::string Overview(const ReportSettings& s) {
    const std::string name = OneLine(s.projectName);
    return name + "工程位于" + OneLine(s.projectAddress) + "，为" + OneLine(s.structure) +
           "结构。由" + OneLine(s.constructionUnit) + "施工，开工时间为" + Num(s.startDate.year) +
           "年" + Num(s.startDate.month) + "月。" + "\n" + "受" + OneLine(s.commissioningUnit) +
           "委托，我所对" + name + "钢筋锈蚀情况进行了检测。 ";
}

// The report's own wording of the default criteria's classes, top row first.
constexpr std::array<const char*, 3> kPotentialDefaultTexts{
    "无锈蚀活动或锈蚀活动性不确定，锈蚀概率5%",
    "钢筋发生锈蚀的概率为50%，可能存在锈蚀现象",
    "钢筋发生锈蚀的概率为95%",
};
constexpr std::array<const char*, 3> kGradientDefaultTexts{
    "无锈蚀活动或锈蚀活动性不确定，锈蚀概率20%",
    "钢筋发生锈蚀的概率为50%",
    "钢筋发生锈蚀的概率为80%",
};

// The judgement text of a table row: the report's wording while the criteria
// are the program's defaults, else the text the criteria carry.
std::string RowText(const CorrosionCriteria& criteria, bool potentialTest, int row, int cls) {
    const bool defaults = potentialTest ? criteria == CorrosionCriteria::PotentialDefaults()
                                        : criteria == CorrosionCriteria::GradientDefaults();
    if (defaults && row >= 0 && row < 3) {
        return (potentialTest ? kPotentialDefaultTexts
                              : kGradientDefaultTexts)[static_cast<std::size_t>(row)];
    }
    return criteria.text[static_cast<std::size_t>(cls)].Utf8();
}

constexpr std::array<double, 4> kCellWidths{100, 65, 65, 190};
constexpr std::array<const char*, 4> kTableHead{"电位水平(mV)", "测点数n", "比例n/N",
                                                "钢筋锈蚀状况"};

void GoToPage(WordSession& word, int page) {
    word.GoTo(WordSession::kGoToPage, WordSession::kGoToNext, 0, Num(page));
}

void ZoneSection(WordSession& word, const ProjectHeader& header, const ZoneRecord& zone, int k,
                 const ZonePictureFn& picture) {
    const ZoneStats& s = zone.stats;
    word.TypeText("测区：" + Num(k) + "\n");
    word.TypeText("测区名(描述信息)：" + OneLine(zone.zoneName.Utf8()) + "(" +
                  OneLine(zone.zoneDesc.Utf8()) + ")\n");
    word.TypeText(zone.IsPotentialTest() ? "测试类型：电位测试\n" : "测试类型：梯度测试\n");
    if (NamesElectrode(header, zone)) {
        word.TypeText(std::string("参比电极：") + ElectrodeName(header.electrode) + "\n");
    }
    word.TypeText("测点间距：X=" + Num(zone.spacingX) + "(cm)，Y=" + Num(zone.spacingY) + "(cm)\n");
    word.TypeText("测点数N：" + Num(zone.PointCount()) + "\n");
    word.TypeText("电位值范围：" + Num(s.minPotential) + "～" + Num(s.maxPotential) + "(mV)\n");
    word.TypeText("平均电位值：" + Num(s.meanPotential) + "(mV)\n");

    const std::vector<int> counts = ResultClassCounts(zone);
    const int rows = static_cast<int>(counts.size()) + 1;
    const int table = word.AddTable(rows, 4, 1, 0);
    word.MoveDown(rows);
    if (picture) {
        if (const std::optional<ReportPicture> p = picture(header, zone); p && !p->png.empty()) {
            word.InsertPicture(p->png, p->widthPoints, p->heightPoints);
        }
    }
    word.TypeText(
        "结论：\n附：测区检测结果平面图\n"
        "（建议从处理软件中选择性复制并粘贴数据图标，或数据色谱图，或等值区色谱图）\n\n");
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= 4; ++col) {
            word.SetCellWidth(table, row, col, kCellWidths[static_cast<std::size_t>(col - 1)]);
        }
    }
    for (int col = 1; col <= 4; ++col) {
        word.SetCellText(table, 1, col, kTableHead[static_cast<std::size_t>(col - 1)]);
    }
    const CorrosionCriteria& criteria = CriteriaOf(header, zone.testType);
    for (int i = 0; i + 1 < rows; ++i) {
        const int row = i + 2;
        const int cls = ClassOfRow(zone.stats.classes, i);
        const int n = counts[static_cast<std::size_t>(i)];
        word.SetCellText(table, row, 1,
                         ClassLevelText(criteria, zone.IsPotentialTest(), header.electrode, cls));
        word.SetCellText(table, row, 2, Num(n));
        word.SetCellText(table, row, 3, RatioText(n, zone.PointCount()));
        word.SetCellText(table, row, 4, RowText(criteria, zone.IsPotentialTest(), i, cls));
    }
}

}  // namespace

std::string RatioText(int count, int total) {
    return Num(RatioPercent(count, total)) + "%";
}

bool RunWordReport(WordSession& word, const Project& project, const ReportSettings& s,
                   const ReportDate& today, ProgressSink* progress, const ZonePictureFn& picture) {
    auto stopped = [progress] { return progress && progress->IsCancelled(); };

    // The cover.
    word.MoveDown(7);
    word.MoveRight(3);
    word.TypeText(OneLine(s.reportNumber));
    word.MoveDown(8);
    word.SetText(OneLine(s.projectName));
    word.MoveDown(2);
    word.SetText(OneLine(s.commissioningUnit));
    word.MoveDown(2);
    word.SetText(OneLine(s.testContent));
    word.MoveDown(9);
    word.TypeText(OneLine(s.testingUnit));
    word.MoveDown(1);
    word.TypeText(ChineseDate(today));

    // The project block and the overview on page 1.
    GoToPage(word, 1);
    word.MoveDown(1);
    word.MoveRight(5);
    word.TypeText(OneLine(s.projectName));
    for (const std::string* text :
         {&s.constructionUnit, &s.supervisionUnit, &s.designUnit, &s.testContent}) {
        word.MoveDown(1);
        word.TypeText(OneLine(*text));
    }
    word.MoveDown(3);
    word.TypeText(Overview(s));
    word.MoveDown(11);

    const int zoneCount = project.ZoneCount();
    int k = 1;
    for (int i = 0; i < zoneCount; ++i) {
        if (stopped()) {
            return false;
        }
        const ZoneRecord& zone = project.zones[static_cast<std::size_t>(i)];
        if (zone.ticked) {
            ZoneSection(word, project.header, zone, k, picture);
            ++k;
        }
        if (progress) {
            progress->SetProgress(90 * (i + 1) / zoneCount);
        }
    }
    if (stopped()) {
        return false;
    }

    // The closing page: the body's page count, dates, people and unit.
    const int pages = word.PageCount();
    GoToPage(word, pages - 1);
    word.MoveDown(1);
    word.MoveRight(6);
    word.TypeText(Num(pages - 1));
    GoToPage(word, pages - 1);
    word.MoveDown(14);
    word.TypeText(ChineseDate4(s.testDate));
    word.MoveDown(6);
    word.TypeText(OneLine(s.participants));
    word.MoveDown(12);
    word.TypeText(OneLine(s.testingUnit));
    word.MoveDown(1);
    word.TypeText(ChineseDate4(today));
    word.MoveDown(1);
    word.MoveDown(1);
    word.TypeText("\n六、附原始数据\n    （ 建议从处理软件中复制并粘贴原始数据的Excel列表）");
    word.GoTo(WordSession::kGoToSection, WordSession::kGoToNext, 0, "1");
    if (progress) {
        progress->SetProgress(100);
    }
    return true;
}

}  // namespace corvane
