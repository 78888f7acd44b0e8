// The report files as an office suite reads them: LibreOffice converts the
// .docx and the .xlsx, and the tests read what it made of them.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "Soffice.h"
#include "TempDir.h"
#include "TinyPng.h"
#include "assessment/PointJudgement.h"
#include "document/ProjectFile.h"
#include "reports/DocxDocument.h"
#include "reports/DocxLayout.h"
#include "reports/ExcelReportFile.h"
#include "reports/WordReportFile.h"

using namespace corvane;
using corvane::testing::ConvertWithSoffice;
using corvane::testing::TempDir;

namespace {

const std::string kTemplate = CORVANE_SOURCE_DIR "/res/report/CorvaneReport.docx";

Project BridgeDeck() {
    Project p;
    EXPECT_EQ(LoadProjectFile(CORVANE_EXAMPLES_DIR "/bridge-deck.xsy", p), LoadStatus::Ok);
    return p;
}

// The text of an OpenDocument paragraph or cell, spaces and tabs included.
void CollectText(const pugi::xml_node& node, std::string& out) {
    for (const pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_pcdata) {
            out += c.value();
        } else if (std::strcmp(c.name(), "text:s") == 0) {
            out.append(static_cast<std::size_t>(std::max(1, c.attribute("text:c").as_int())), ' ');
        } else if (std::strcmp(c.name(), "text:tab") == 0) {
            out += '\t';
        } else if (std::strcmp(c.name(), "office:annotation") != 0) {
            CollectText(c, out);
        }
    }
}

std::string Text(const pugi::xml_node& node) {
    std::string s;
    CollectText(node, s);
    return s;
}

// A table cell's paragraphs (one in the report's tables).
std::string CellText(const pugi::xml_node& cell) {
    std::string s;
    for (const pugi::xml_node p : cell.children("text:p")) {
        s += Text(p);
    }
    return s;
}

// The body of a flat OpenDocument text as lines: paragraphs and headings,
// and table rows with their cells joined by tabs.
std::vector<std::string> OdtLines(const pugi::xml_node& body, int& tables) {
    std::vector<std::string> lines;
    for (const pugi::xml_node c : body.children()) {
        const std::string name = c.name();
        if (name == "text:p" || name == "text:h") {
            lines.push_back(Text(c));
        } else if (name == "table:table") {
            ++tables;
            for (const pugi::xpath_node row : c.select_nodes(".//table:table-row")) {
                std::string line;
                bool first = true;
                for (const pugi::xml_node cell : row.node().children("table:table-cell")) {
                    line += (first ? "" : "\t") + CellText(cell);
                    first = false;
                }
                lines.push_back(line);
            }
        }
    }
    return lines;
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) {
            out.append(buf, n);
        }
        ::pclose(p);
    }
    return out;
}

// A page's text without spaces (pdftotext puts them between Chinese and digits).
std::string PdfPageText(const std::filesystem::path& pdf, int page) {
    const std::string n = std::to_string(page);
    std::string text = Output("pdftotext -f " + n + " -l " + n + " '" + pdf.string() + "' -");
    std::erase(text, ' ');
    return text;
}

int PdfPages(const std::filesystem::path& pdf) {
    const std::string info = Output("pdfinfo '" + pdf.string() + "'");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

}  // namespace

TEST(ReportsInLibreOffice, WordReport) {
    TempDir dir;
    ReportSettings s;
    s.reportNumber = "JC-2026-017";
    s.projectName = "滨江大桥";
    s.startDate = {2019, 4, 8};
    s.testDate = {2026, 11, 3};
    s.projectAddress = "江北区滨江路";
    s.structure = "预应力混凝土连续梁";
    s.instrument = "钢筋锈蚀仪";
    s.participants = "张工、李工";
    s.testContent = "桥面板钢筋锈蚀状况";
    s.commissioningUnit = "市桥梁管理处";
    s.testingUnit = "市建设工程质量检测中心";
    s.constructionUnit = "市路桥集团";
    s.supervisionUnit = "华建工程监理公司";
    s.designUnit = "市政工程设计院";
    const std::filesystem::path docx = dir.Path() / "report.docx";
    const Project p = BridgeDeck();
    ASSERT_EQ(WriteWordReport(kTemplate, docx, p, s, {2026, 11, 20}).status,
              ReportOutcome::Status::Written);
    DocxDocument written;
    ASSERT_EQ(BuildWordReport(kTemplate, p, s, {2026, 11, 20}, nullptr, written).status,
              ReportOutcome::Status::Written);

    // The text: LibreOffice reads exactly the lines the report wrote.
    const std::filesystem::path fodt = ConvertWithSoffice(docx, "fodt", dir.Path());
    ASSERT_FALSE(fodt.empty()) << "LibreOffice could not convert the report";
    pugi::xml_document odt;
    ASSERT_TRUE(odt.load_file(fodt.c_str(), pugi::parse_default | pugi::parse_ws_pcdata));
    int tables = 0;
    const std::vector<std::string> read =
        OdtLines(odt.select_node("//office:body/office:text").node(), tables);
    std::vector<std::string> wrote = written.Lines();
    std::erase(wrote, "\f");
    EXPECT_EQ(read, wrote);

    EXPECT_EQ(tables, 3);
    for (const char* line : {"编号：JC-2026-017", "测区：1", "测区：2", "测区：3",
                             "测区名(描述信息)：B2区(伸缩缝附近)",
                             "大于-200\t87\t28%\t无锈蚀活动或锈蚀活动性不确定，锈蚀概率5%",
                             "-200～-350\t589\t49%\t钢筋发生锈蚀的概率为50%，可能存在锈蚀现象",
                             "小于-350\t1\t1%\t钢筋发生锈蚀的概率为95%", "参检人员：张工、李工"}) {
        EXPECT_NE(std::find(read.begin(), read.end(), line), read.end()) << line;
    }

    // The pages: the cover, the numbered pages with the zones, the closing
    // page last; its count of numbered pages is the true one.
    const std::filesystem::path pdf = ConvertWithSoffice(docx, "pdf", dir.Path());
    ASSERT_FALSE(pdf.empty());
    const int pages = PdfPages(pdf);
    EXPECT_EQ(pages, static_cast<int>(DocxPageStarts(written).size()));
    const std::string last = PdfPageText(pdf, pages);
    EXPECT_NE(last.find("五、结论与说明"), std::string::npos);
    EXPECT_NE(last.find("本检测报告共" + std::to_string(pages - 1) + "页（不含封面）"),
              std::string::npos)
        << last;
    EXPECT_NE(last.find("六、附原始数据"), std::string::npos);
    EXPECT_EQ(PdfPageText(pdf, 2).rfind("一、工程概况", 0), 0u);
    EXPECT_NE(PdfPageText(pdf, 2).find("第1页"), std::string::npos);
    EXPECT_EQ(PdfPageText(pdf, 1).find("第"), std::string::npos) << "the cover has no number";

    // The cover and the first zones as a reader sees them (docs/ keeps copies).
    Output("pdftoppm -r 80 -f 1 -l 2 -png '" + pdf.string() +
           "' '" CORVANE_BINARY_DIR "/report-page'");
}

// Pictures after the zones' tables: the package carries them as image parts,
// LibreOffice shows one per zone, and the pages still come out where the
// layout puts them, so the closing page's count stays true.
TEST(ReportsInLibreOffice, WordReportWithPictures) {
    TempDir dir;
    const Project p = BridgeDeck();
    const ZonePictureFn picture = [](const ProjectHeader&,
                                     const ZoneRecord& z) -> std::optional<ReportPicture> {
        const auto shade = static_cast<std::uint8_t>(40 * z.PointCount() % 250);
        return ReportPicture{corvane::testing::SolidPng(200, 150, shade, 90, 200), 400, 300};
    };
    ReportSettings s;
    s.participants = "张工";
    const std::filesystem::path docx = dir.Path() / "pictures.docx";
    ASSERT_EQ(WriteWordReport(kTemplate, docx, p, s, {2026, 11, 20}, nullptr, picture).status,
              ReportOutcome::Status::Written);
    DocxDocument written;
    ASSERT_EQ(BuildWordReport(kTemplate, p, s, {2026, 11, 20}, nullptr, written, picture).status,
              ReportOutcome::Status::Written);

    DocxPackage package;
    ASSERT_TRUE(package.ReadFile(docx));
    for (int i = 1; i <= 3; ++i) {
        const DocxPackage::Part* image =
            package.Find("word/media/corvane-image" + std::to_string(i) + ".png");
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(image->data.size(), corvane::testing::SolidPng(200, 150, 0, 0, 0).size());
    }
    const DocxPackage::Part* types = package.Find("[Content_Types].xml");
    ASSERT_NE(types, nullptr);
    EXPECT_NE(std::string(types->data.begin(), types->data.end()).find("image/png"),
              std::string::npos);

    const std::filesystem::path pdf = ConvertWithSoffice(docx, "pdf", dir.Path());
    ASSERT_FALSE(pdf.empty());
    const std::string images = Output("pdfimages -list '" + pdf.string() + "'");
    // Two header lines, then one line per image of the document.
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2 + 3) << images;
    const int pages = PdfPages(pdf);
    EXPECT_EQ(pages, static_cast<int>(DocxPageStarts(written).size()));
    EXPECT_NE(PdfPageText(pdf, pages).find("本检测报告共" + std::to_string(pages - 1) + "页"),
              std::string::npos);
}

TEST(ReportsInLibreOffice, ExcelSheet) {
    TempDir dir;
    const Project p = BridgeDeck();
    const std::filesystem::path xlsx = dir.Path() / "sheet.xlsx";
    ASSERT_EQ(WriteExcelReport(xlsx, p, {2026, 11, 20}).status, ReportOutcome::Status::Written);
    const std::filesystem::path fods = ConvertWithSoffice(xlsx, "fods", dir.Path());
    ASSERT_FALSE(fods.empty()) << "LibreOffice could not convert the sheet";
    pugi::xml_document ods;
    ASSERT_TRUE(ods.load_file(fods.c_str()));
    const pugi::xpath_node_set sheets = ods.select_nodes("//office:spreadsheet/table:table");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_STREQ(sheets.first().node().attribute("table:name").value(), "zuHalvik-锈蚀仪报表");

    // The cells row by row (from 1), and the rows whose first cell spans A to E.
    std::vector<std::vector<std::string>> rows;
    std::vector<int> merged;
    int numbers = 0;
    for (const pugi::xpath_node r : sheets.first().node().select_nodes(".//table:table-row")) {
        const int repeat = std::max(1, r.node().attribute("table:number-rows-repeated").as_int());
        std::vector<std::string> cells;
        for (const pugi::xml_node c : r.node().children()) {
            const std::string name = c.name();
            if (name != "table:table-cell" && name != "table:covered-table-cell") {
                continue;
            }
            if (c.attribute("office:value-type") &&
                std::string(c.attribute("office:value-type").value()) != "string") {
                ++numbers;
            }
            if (c.attribute("table:number-columns-spanned").as_int() == 5) {
                merged.push_back(static_cast<int>(rows.size()) + 1);
            }
            const int n = std::max(1, c.attribute("table:number-columns-repeated").as_int());
            for (int i = 0; i < n && cells.size() < 5; ++i) {
                cells.push_back(CellText(c));
            }
        }
        while (!cells.empty() && cells.back().empty()) {
            cells.pop_back();
        }
        if (cells.empty()) {
            break;  // the empty rest of the sheet
        }
        for (int i = 0; i < repeat; ++i) {
            rows.push_back(cells);
        }
    }
    EXPECT_EQ(numbers, 0) << "every cell is text";

    std::vector<std::vector<std::string>> expected;
    std::vector<int> expectedMerged;
    int k = 1;
    for (int zi = 0; zi < p.ZoneCount(); ++zi) {
        const ZoneRecord& z = p.zones[static_cast<std::size_t>(zi)];
        if (!z.ticked) {
            continue;
        }
        const std::string name = z.zoneName.Utf8() + "(" + z.zoneDesc.Utf8() + ")";
        for (const std::string& line :
             {"测区：" + std::to_string(k++), "测区名(描述信息)：" + name,
              "测点数：" + std::to_string(z.PointCount()), std::string("测试类型：电位测试"),
              std::string("测点间距：X=20(cm)，Y=20(cm)")}) {
            expected.push_back({line});
            expectedMerged.push_back(static_cast<int>(expected.size()));
        }
        expected.push_back({"测点索引", "电位值(mV)", "X向位置(cm)", "Y向位置(cm)", "锈蚀概率"});
        for (int j = 0; j < z.PointCount(); ++j) {
            const PointRecord& pt = z.points[static_cast<std::size_t>(j)];
            expected.push_back({std::to_string(j + 1), std::to_string(pt.potential),
                                std::to_string(pt.x), std::to_string(pt.y),
                                ProbabilityText(p.header.criteria[0], ClassifyPoint(p, zi, j))});
        }
    }
    ASSERT_EQ(rows.size(), 3u * 6u + 300u + 1200u + 80u);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(merged, expectedMerged);
}

// The longest texts the settings take and zones over many pages: the pages
// LibreOffice lays out are the pages the report counted.
TEST(ReportsInLibreOffice, PageCountHoldsForLongTextsAndManyZones) {
    TempDir dir;
    ReportSettings s;
    std::string longest;
    for (int i = 0; i < 50; ++i) {
        longest += "测";
    }
    for (std::string* text : {&s.projectName, &s.projectAddress, &s.structure, &s.participants,
                              &s.testContent, &s.commissioningUnit, &s.testingUnit,
                              &s.constructionUnit, &s.supervisionUnit, &s.designUnit}) {
        *text = longest;
    }
    s.reportNumber = "检测报告编号第0001号ABCDE";
    Project p = BridgeDeck();
    const std::vector<ZoneRecord> zones = p.zones;
    for (int i = 0; i < 3; ++i) {
        p.zones.insert(p.zones.end(), zones.begin(), zones.end());
    }
    for (ZoneRecord& z : p.zones) {
        z.ticked = 1;
    }
    const std::filesystem::path docx = dir.Path() / "long.docx";
    ASSERT_EQ(WriteWordReport(kTemplate, docx, p, s, {2026, 11, 20}).status,
              ReportOutcome::Status::Written);
    DocxDocument written;
    ASSERT_EQ(BuildWordReport(kTemplate, p, s, {2026, 11, 20}, nullptr, written).status,
              ReportOutcome::Status::Written);
    const std::filesystem::path pdf = ConvertWithSoffice(docx, "pdf", dir.Path());
    ASSERT_FALSE(pdf.empty());
    const int pages = PdfPages(pdf);
    EXPECT_EQ(pages, static_cast<int>(DocxPageStarts(written).size()));
    EXPECT_GT(pages, 8);
    EXPECT_NE(PdfPageText(pdf, pages).find("本检测报告共" + std::to_string(pages - 1) + "页"),
              std::string::npos);
    EXPECT_NE(PdfPageText(pdf, 1).find("钢筋锈蚀检测报告"), std::string::npos);
    EXPECT_EQ(PdfPageText(pdf, 2).rfind("一、工程概况", 0), 0u);
}
