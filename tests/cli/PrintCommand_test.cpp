// corvane-cli print, run as a user runs it, its PDF read back with the
// poppler tools.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempDir.h"
#include "assessment/PointJudgement.h"
#include "document/ProjectFile.h"
#include "reports/PageLayout.h"
#include "reports/PrintSettings.h"

namespace corvane {
namespace {

const std::string kDeck = std::string(CORVANE_EXAMPLES_DIR) + "/bridge-deck.xsy";

std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
        out += buffer;
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

int PageCount(const std::string& pdf) {
    const std::string info = Output("pdfinfo " + pdf);
    std::smatch m;
    return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : -1;
}

// Each test gets its own temporary directory, which is also where the
// command looks for the desktop's print settings.
class CliPrint : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("TMPDIR")) {
            oldTmp_ = old;
        }
        ::setenv("TMPDIR", dir_.Path().c_str(), 1);
    }
    void TearDown() override {
        if (oldTmp_.empty()) {
            ::unsetenv("TMPDIR");
        } else {
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        }
    }
    std::string File(const std::string& name) const { return dir_.File(name); }

    testing::TempDir dir_;
    std::string oldTmp_;
};

TEST_F(CliPrint, SheetOfTheSampleHasEveryTickedZoneAndPointInOrder) {
    const std::string pdf = File("deck.pdf");
    const testing::CliRun r = testing::RunCli("print " + kDeck + " --today 2025-06-01 -o " + pdf);
    ASSERT_EQ(r.status, 0) << r.err;

    Project project;
    ASSERT_EQ(LoadProjectFile(kDeck, project), LoadStatus::Ok);
    const int pages = LayoutPages(project, PrintSettings{}, {2025, 6, 1}, 0, nullptr);
    ASSERT_GT(pages, 2);
    EXPECT_EQ(PageCount(pdf), pages);
    EXPECT_NE(Output("pdfinfo " + pdf).find("A4"), std::string::npos);

    const std::string text = Output("pdftotext -layout " + pdf + " -");
    for (const std::string& expected :
         {std::string("钢筋半电池电位检测记录表"), std::string("工程名称："),
          "构件名(描述信息)：" + project.header.member.memberName.Utf8(), std::string("测区数：3"),
          std::string("打印日期：2025年6月1日")}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }

    // The point rows, the zone blocks and the page numbers as they come.
    const std::regex row(R"(^\s*(\d+)\s+(-?\d+)\s+(-?\d+)\s+(-?\d+)\s+(\d+%)\s*$)");
    const std::regex pageNumber(R"(^\s*--(\d+)--\s*$)");
    std::vector<std::string> rows, blocks, numbers;
    for (const std::string& line : Lines(text)) {
        std::smatch m;
        if (std::regex_match(line, m, row)) {
            rows.push_back(m[1].str() + " " + m[2].str() + " " + m[3].str() + " " + m[4].str() +
                           " " + m[5].str());
        } else if (std::regex_match(line, m, pageNumber)) {
            numbers.push_back(m[1]);
        } else if (line.find("测区名(描述信息)：") != std::string::npos) {
            blocks.push_back(line.substr(0, line.find("  ")));
        }
    }
    std::vector<std::string> expectedRows, expectedBlocks, expectedNumbers;
    for (int z = 0; z < project.ZoneCount(); ++z) {
        const ZoneRecord& zone = project.zones[static_cast<std::size_t>(z)];
        if (!zone.ticked) {
            continue;
        }
        expectedBlocks.push_back("测区名(描述信息)：" + zone.zoneName.Utf8());
        for (int i = 0; i < zone.PointCount(); ++i) {
            const PointRecord& p = zone.points[static_cast<std::size_t>(i)];
            expectedRows.push_back(
                std::to_string(i + 1) + " " + std::to_string(p.potential) + " " +
                std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                ProbabilityText(project.header.criteria[0], ClassifyPoint(project, z, i)));
        }
    }
    for (int p = 1; p <= pages; ++p) {
        expectedNumbers.push_back(std::to_string(p));
    }
    EXPECT_EQ(blocks, expectedBlocks);
    EXPECT_EQ(rows, expectedRows);
    EXPECT_EQ(numbers, expectedNumbers);

    // Every font is embedded, and the text is set in CJK faces.
    const std::vector<std::string> fonts = Lines(Output("pdffonts " + pdf));
    ASSERT_GT(fonts.size(), 2u);
    for (std::size_t i = 2; i < fonts.size(); ++i) {
        EXPECT_NE(fonts[i].find("CID TrueType      Identity-H       yes"), std::string::npos)
            << fonts[i];
    }
}

TEST_F(CliPrint, SettingsComeFromTheGivenFileElseFromTheDesktopsFile) {
    PrintSettings s;
    s.headerText = "第三方检测中心";
    s.pageNumberFormat = 4;
    s.startPage = 5;
    const testing::TempDir elsewhere;
    ASSERT_TRUE(WritePrintSettings(elsewhere.Path().string() + "/", s));
    const std::string named = elsewhere.File("QMT1_0PrintSet0.ini");
    const std::string pdf = File("named.pdf");
    ASSERT_EQ(testing::RunCli("print " + kDeck + " --settings " + named + " -o " + pdf).status, 0);
    std::string page1 = Output("pdftotext -f 1 -l 1 -layout " + pdf + " -");
    EXPECT_NE(page1.find("第三方检测中心"), std::string::npos) << page1;
    const int pages = PageCount(pdf);
    EXPECT_NE(page1.find("共" + std::to_string(pages + 4) + "页   第5页"), std::string::npos);

    // Without --settings: the desktop's file in the temporary directory.
    s.headerText = "桌面设置";
    ASSERT_TRUE(WritePrintSettings(dir_.Path().string() + "/", s));
    ASSERT_EQ(testing::RunCli("print " + kDeck + " -o " + pdf).status, 0);
    page1 = Output("pdftotext -f 1 -l 1 -layout " + pdf + " -");
    EXPECT_NE(page1.find("桌面设置"), std::string::npos) << page1;
}

TEST_F(CliPrint, BadArgumentsAndBadInputWriteNoFile) {
    const std::string empty = File("empty.xsy");
    ASSERT_TRUE(SaveProjectFile(empty, Project{}).ok);
    const std::string notSettings = File("not-settings.ini");
    std::ofstream(notSettings) << std::string(454, 'x');
    const std::string pdf = File("never.pdf");
    struct Case {
        std::string args;
        int status;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"", 1, "usage:"},
        {kDeck, 1, "usage:"},
        {kDeck + " -o " + pdf + " --today 2025-02-30", 1, "--today"},
        {kDeck + " -o " + pdf + " --today tomorrow", 1, "--today"},
        {kDeck + " -o " + pdf + " --colour", 1, "unknown"},
        {File("missing.xsy") + " -o " + pdf, 2, "cannot open"},
        {empty + " -o " + pdf, 2, "no zones"},
        {kDeck + " -o " + pdf + " --settings " + File("missing.ini"), 2, "cannot open"},
        {kDeck + " -o " + pdf + " --settings " + notSettings, 2, "not a print settings file"},
        {kDeck + " -o " + File("no/such/dir/x.pdf"), 2, "cannot write"},
    };
    for (const Case& c : cases) {
        const testing::CliRun r = testing::RunCli("print " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_FALSE(std::filesystem::exists(pdf)) << c.args;
    }
}

}  // namespace
}  // namespace corvane
