#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include "TempDir.h"
#include "document/ProjectFile.h"
#include "platform/FileUtil.h"
#include "reports/DocxDocument.h"
#include "reports/ExcelReportFile.h"
#include "reports/WordReportFile.h"
#include "reports/XlsxWorkbookSession.h"

using namespace corvane;
using corvane::testing::TempDir;

namespace {

const std::string kTemplate = CORVANE_SOURCE_DIR "/res/report/CorvaneReport.docx";
constexpr ReportDate kToday{2026, 11, 20};

Project BridgeDeck() {
    Project p;
    EXPECT_EQ(LoadProjectFile(CORVANE_EXAMPLES_DIR "/bridge-deck.xsy", p), LoadStatus::Ok);
    return p;
}

class Cancelled final : public ProgressSink {
public:
    void SetProgress(int) override {}
    bool IsCancelled() const override { return true; }
};

bool Parse(const DocxPackage::Part& part, pugi::xml_document& doc) {
    return doc.load_buffer(part.data.data(), part.data.size());
}

std::string PartText(const DocxPackage& package, const std::string& name) {
    const DocxPackage::Part* p = package.Find(name);
    return p ? std::string(p->data.begin(), p->data.end()) : std::string();
}

// Where a relationship of the part `rels` (".../_rels/x.rels") points.
std::string Resolve(const std::string& rels, const std::string& target) {
    const std::string source = rels.substr(0, rels.find("_rels/"));
    return std::filesystem::path(source + target).lexically_normal().generic_string();
}

}  // namespace

// What a word processor checks before it opens a package without asking to
// repair it: every part well-formed and typed, every relationship pointing
// at a part, every style used defined, tables with their grid, paragraph
// properties in the schema's order.
TEST(WordReportFile, PackageIsComplete) {
    TempDir dir;
    const std::string out = dir.File("report.docx");
    ASSERT_EQ(WriteWordReport(kTemplate, out, BridgeDeck(), ReportSettings{}, kToday).status,
              ReportOutcome::Status::Written);
    DocxPackage package;
    ASSERT_TRUE(package.ReadFile(out));

    pugi::xml_document types;
    ASSERT_TRUE(Parse(*package.Find("[Content_Types].xml"), types));
    std::set<std::string> overrides, defaults;
    for (const pugi::xml_node n : types.child("Types").children("Override")) {
        overrides.insert(n.attribute("PartName").value());
    }
    for (const pugi::xml_node n : types.child("Types").children("Default")) {
        defaults.insert(n.attribute("Extension").value());
    }
    std::set<std::string> names;
    for (const DocxPackage::Part& part : package.parts) {
        names.insert(part.name);
        pugi::xml_document doc;
        EXPECT_TRUE(Parse(part, doc)) << part.name;
        const std::string ext = part.name.substr(part.name.rfind('.') + 1);
        EXPECT_TRUE(overrides.count("/" + part.name) || defaults.count(ext)) << part.name;
    }
    for (const std::string& o : overrides) {
        EXPECT_TRUE(names.count(o.substr(1))) << o;
    }
    for (const DocxPackage::Part& part : package.parts) {
        if (part.name.find("_rels/") == std::string::npos) {
            continue;
        }
        pugi::xml_document rels;
        ASSERT_TRUE(Parse(part, rels));
        for (const pugi::xml_node r : rels.child("Relationships").children("Relationship")) {
            EXPECT_TRUE(names.count(Resolve(part.name, r.attribute("Target").value())))
                << part.name << " -> " << r.attribute("Target").value();
        }
    }

    pugi::xml_document styles, document;
    ASSERT_TRUE(Parse(*package.Find("word/styles.xml"), styles));
    ASSERT_TRUE(Parse(*package.Find("word/document.xml"), document));
    std::set<std::string> styleIds;
    for (const pugi::xml_node s : styles.child("w:styles").children("w:style")) {
        styleIds.insert(s.attribute("w:styleId").value());
    }
    const std::vector<std::string> order{
        "w:pStyle",       "w:keepNext", "w:keepLines", "w:pageBreakBefore",
        "w:widowControl", "w:pBdr",     "w:spacing",   "w:ind",
        "w:jc",           "w:rPr"};
    int paragraphs = 0, tables = 0;
    for (const pugi::xpath_node x : document.select_nodes("//w:pPr")) {
        ++paragraphs;
        std::size_t last = 0;
        for (const pugi::xml_node c : x.node().children()) {
            const auto at = std::find(order.begin(), order.end(), c.name());
            ASSERT_NE(at, order.end()) << c.name();
            const auto index = static_cast<std::size_t>(at - order.begin());
            EXPECT_GE(index, last) << c.name() << " out of order";
            last = index;
        }
        if (const pugi::xml_node s = x.node().child("w:pStyle")) {
            EXPECT_TRUE(styleIds.count(s.attribute("w:val").value()))
                << s.attribute("w:val").value();
        }
    }
    for (const pugi::xpath_node x : document.select_nodes("//w:tbl")) {
        ++tables;
        const pugi::xml_node t = x.node();
        const auto grid = std::distance(t.child("w:tblGrid").children("w:gridCol").begin(),
                                        t.child("w:tblGrid").children("w:gridCol").end());
        for (const pugi::xml_node tr : t.children("w:tr")) {
            EXPECT_EQ(std::distance(tr.children("w:tc").begin(), tr.children("w:tc").end()), grid);
            for (const pugi::xml_node tc : tr.children("w:tc")) {
                EXPECT_TRUE(tc.child("w:p")) << "a cell needs a paragraph";
            }
        }
    }
    EXPECT_GT(paragraphs, 100);
    EXPECT_EQ(tables, 3);
}

// Zone names come from files and instruments: whatever bytes they hold, the
// document stays well-formed.
TEST(WordReportFile, TextsXmlCannotCarry) {
    Project p = BridgeDeck();
    p.zones[0].zoneName.SetGbk(std::string("A\x01<&>\"", 6));
    ReportSettings s;
    s.reportNumber = "R]]>1";
    TempDir dir;
    const std::string out = dir.File("report.docx");
    ASSERT_EQ(WriteWordReport(kTemplate, out, p, s, kToday).status, ReportOutcome::Status::Written);
    DocxPackage package;
    ASSERT_TRUE(package.ReadFile(out));
    pugi::xml_document doc;
    ASSERT_TRUE(Parse(*package.Find("word/document.xml"), doc));
    const std::string xml = PartText(package, "word/document.xml");
    EXPECT_NE(xml.find("测区名(描述信息)：A\xEF\xBF\xBD&lt;&amp;&gt;&quot;(跨中底板)"),
              std::string::npos);
    EXPECT_NE(xml.find("R]]&gt;1"), std::string::npos);
}

TEST(WordReportFile, FailuresLeaveNoFileBehind) {
    TempDir dir;
    const Project p = BridgeDeck();
    // No template.
    ReportOutcome r = WriteWordReport(dir.File("none.docx"), dir.File("a.docx"), p, {}, kToday);
    EXPECT_EQ(r.status, ReportOutcome::Status::Failed);
    EXPECT_NE(r.error.find("none.docx"), std::string::npos) << r.error;
    // A template that is no package.
    std::ofstream(dir.File("bad.docx")) << "not a zip";
    r = WriteWordReport(dir.File("bad.docx"), dir.File("a.docx"), p, {}, kToday);
    EXPECT_EQ(r.status, ReportOutcome::Status::Failed);
    // A folder that does not exist.
    r = WriteWordReport(kTemplate, dir.File("missing/a.docx"), p, {}, kToday);
    EXPECT_EQ(r.status, ReportOutcome::Status::Failed);
    EXPECT_NE(r.error, "");
    // Cancelled: the old file stays as it was.
    std::ofstream(dir.File("old.docx")) << "old";
    Cancelled cancel;
    r = WriteWordReport(kTemplate, dir.File("old.docx"), p, {}, kToday, &cancel);
    EXPECT_EQ(r.status, ReportOutcome::Status::Cancelled);
    std::vector<std::uint8_t> old;
    ASSERT_TRUE(ReadWholeFile(dir.File("old.docx"), old));
    EXPECT_EQ(std::string(old.begin(), old.end()), "old");
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.docx")));

    r = WriteExcelReport(dir.File("missing/a.xlsx"), p, kToday);
    EXPECT_EQ(r.status, ReportOutcome::Status::Failed);
    r = WriteExcelReport(dir.File("old.docx"), p, kToday, &cancel);
    EXPECT_EQ(r.status, ReportOutcome::Status::Cancelled);
    ASSERT_TRUE(ReadWholeFile(dir.File("old.docx"), old));
    EXPECT_EQ(std::string(old.begin(), old.end()), "old");
}

// A template with content the report could not write back is refused with
// its reason rather than written without it.
TEST(WordReportFile, TemplateWithUnknownContentIsRefused) {
    DocxPackage package;
    ASSERT_TRUE(package.ReadFile(kTemplate));
    std::string xml = PartText(package, "word/document.xml");
    xml.insert(xml.find("<w:body>") + 8, "<w:tbl/>");
    package.Set("word/document.xml", std::vector<std::uint8_t>(xml.begin(), xml.end()));
    DocxDocument doc;
    std::string error;
    EXPECT_FALSE(doc.Load(package, &error));
    EXPECT_NE(error.find("<w:tbl>"), std::string::npos) << error;
}

TEST(XlsxWorkbookSession, RowsBeyondTheSheetAndOutOfOrderAreErrors) {
    TempDir dir;
    {
        XlsxWorkbookSession book(dir.File("a.xlsx"), 0);
        book.SetCellText(1, 1, "a");
        book.SetCellText(1048577, 1, "too far");
        std::string error;
        EXPECT_FALSE(book.Close(&error));
        EXPECT_NE(error.find("1048576"), std::string::npos) << error;
    }
    {
        XlsxWorkbookSession book(dir.File("b.xlsx"), 0);
        book.SetCellText(5, 1, "a");
        book.SetCellText(4, 1, "b");
        std::string error;
        EXPECT_FALSE(book.Close(&error));
    }
    {
        XlsxWorkbookSession book(dir.File("c.xlsx"), 0);
        book.SetSheetName("bad/name");
        book.SetCellText(1, 1, "a");
        EXPECT_FALSE(book.Close(nullptr));
    }
}
