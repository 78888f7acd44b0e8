// corvane-cli report, run as a user runs it.
#include <gtest/gtest.h>

#include <fstream>

#include "CliRunner.h"
#include "TempDir.h"
#include "document/ProjectFile.h"
#include "platform/FileUtil.h"
#include "reports/DocxPackage.h"
#include "reports/ReportSettingsFile.h"

namespace corvane {
namespace {

using testing::CliRun;
using testing::RunCli;
using testing::TempDir;

const std::string kSample = CORVANE_EXAMPLES_DIR "/bridge-deck.xsy";

std::string Part(const std::string& file, const std::string& name) {
    DocxPackage package;
    if (!package.ReadFile(file)) {
        return {};
    }
    const DocxPackage::Part* p = package.Find(name);
    return p ? std::string(p->data.begin(), p->data.end()) : std::string();
}

std::vector<std::uint8_t> Bytes(const std::string& file) {
    std::vector<std::uint8_t> b;
    ReadWholeFile(file, b);
    return b;
}

void Write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

}  // namespace

// Both reports with the settings of a settings file; --today fixes the date,
// so that the same input gives the same files.
TEST(CliReport, WritesBothReportsReproducibly) {
    TempDir dir;
    ReportSettings s;
    s.reportNumber = "JC-2026-017";
    s.participants = "张工";
    Write(dir.File("settings.ini"), EncodeReportSettings(s));
    const std::string args = " --settings " + dir.File("settings.ini") + " --today 2026-11-20";

    const CliRun r = RunCli("report " + kSample + " --word " + dir.File("a.docx") + " --excel " +
                            dir.File("a.xlsx") + args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string document = Part(dir.File("a.docx"), "word/document.xml");
    for (const char* text : {"JC-2026-017", "张工", "2026年11月20日", "测区：3", "E5区"}) {
        EXPECT_NE(document.find(text), std::string::npos) << text;
    }
    EXPECT_NE(Part(dir.File("a.xlsx"), "xl/worksheets/sheet1.xml").find("测区：3"),
              std::string::npos);
    // Each of the three ticked zones' frequency plots follows its table.
    for (const char* image : {"word/media/corvane-image1.png", "word/media/corvane-image3.png"}) {
        EXPECT_EQ(Part(dir.File("a.docx"), image).rfind("\x89PNG", 0), 0u) << image;
    }
    EXPECT_EQ(Part(dir.File("a.docx"), "word/media/corvane-image4.png"), "");

    ASSERT_EQ(RunCli("report " + kSample + " --word " + dir.File("b.docx") + " --excel " +
                     dir.File("b.xlsx") + args)
                  .status,
              0);
    EXPECT_TRUE(Bytes(dir.File("a.docx")) == Bytes(dir.File("b.docx")));
    EXPECT_TRUE(Bytes(dir.File("a.xlsx")) == Bytes(dir.File("b.xlsx")));
}

TEST(CliReport, BadInputAndArguments) {
    TempDir dir;
    Project none;
    ASSERT_EQ(LoadProjectFile(kSample, none), LoadStatus::Ok);
    for (ZoneRecord& z : none.zones) {
        z.ticked = 0;
    }
    ASSERT_TRUE(SaveProjectFile(dir.File("none.xsy"), none).ok);
    std::vector<std::uint8_t> foreign = EncodeReportSettings({});
    foreign[0] = 'X';
    Write(dir.File("foreign.ini"), foreign);
    ReportSettings tooLong;
    tooLong.reportNumber = std::string(26, '1');
    Write(dir.File("long.ini"), EncodeReportSettings(tooLong));

    const std::string word = " --word " + dir.File("out.docx");
    const struct {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {dir.File("none.xsy") + word, 2, "当前没有选中的工程文件!"},
        {kSample + word + " --settings " + dir.File("foreign.ini"), 2,
         "not a report settings file"},
        {kSample + word + " --settings " + dir.File("long.ini"), 2, "报告编号 is longer than 25"},
        {kSample + word + " --settings " + dir.File("missing.ini"), 2, "cannot open"},
        {dir.File("missing.xsy") + word, 2, "cannot open"},
        {kSample + " --word " + dir.File("no/out.docx"), 2, "创建Word2000服务失败!"},
        {kSample + " --excel " + dir.File("no/out.xlsx"), 2, "创建Excel服务失败!"},
        {kSample + word + " --today 2026-02-30", 1, "--today needs a date"},
        {kSample, 1, "usage"},
        {kSample + word + " --pdf x", 1, "unknown"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli("report " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.docx")));
}

}  // namespace corvane
