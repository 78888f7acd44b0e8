#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/FileUtil.h"
#include "reports/PrintSettings.h"
#include "text/GbkText.h"

using namespace corvane;

namespace {

using Status = SettingsSlotFile::ReadStatus;

// The settings file laid out field by field.
std::string FileBytes(const std::string& marker, const std::string& headerGbk,
                      const std::string& footerGbk, std::vector<std::int32_t> ints) {
    auto field = [](std::string text, std::size_t size) {
        text.resize(size, '\0');
        return text;
    };
    std::string bytes = field(marker, 30) + field(headerGbk, 200) + field(footerGbk, 200);
    for (std::int32_t v : ints) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
        }
    }
    return bytes;
}

std::string Slot0(const corvane::testing::TempDir& dir) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(dir.Path() / "QMT1_0PrintSet0.ini", bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST(PrintSettings, FileIsWrittenFieldByFieldAndReadBack) {
    const corvane::testing::TempDir dir;
    const std::string where = dir.Path().string() + "/";
    PrintSettings s;
    EXPECT_EQ(s.headerText, "Corvane 开发组");
    EXPECT_EQ(s.footerText, s.headerText);
    ASSERT_TRUE(WritePrintSettings(where, s));
    EXPECT_EQ(Slot0(dir), FileBytes("RIVUDURAD_QMT10_PRINT", Utf8ToGbk("Corvane 开发组"),
                                    Utf8ToGbk("Corvane 开发组"), {1, 2, 4, 1, 1, 0}));

    s.headerText.clear();
    for (int i = 0; i < 40; ++i) {
        s.headerText += "页";  // 40 characters, 80 GBK bytes
    }
    s.footerText = "";
    s.startPage = 50;
    s.pageNumberFormat = 4;
    s.pageNumberPosition = 0;
    s.printHeader = false;
    s.printPageNumber = false;
    s.printFooter = true;
    ASSERT_TRUE(WritePrintSettings(where, s));
    EXPECT_EQ(Slot0(dir).size(), kPrintSettingsFileSize);
    EXPECT_EQ(Slot0(dir),
              FileBytes("RIVUDURAD_QMT10_PRINT", Utf8ToGbk(s.headerText), "", {50, 4, 0, 0, 0, 1}));
    PrintSettings back;
    ASSERT_EQ(ReadPrintSettings(where, back), Status::Found);
    EXPECT_EQ(back, s);
}

TEST(PrintSettings, ReadKeepsDefaultsForMissingFilesAndOutOfRangeValues) {
    const corvane::testing::TempDir dir;
    const std::string where = dir.Path().string() + "/";
    PrintSettings s;
    s.startPage = 9;
    EXPECT_EQ(ReadPrintSettings(where, s), Status::Missing);
    EXPECT_EQ(s.startPage, 9);  // untouched

    std::ofstream(dir.Path() / "QMT1_0PrintSet0.ini", std::ios::binary)
        << FileBytes("RIVUDURAD_QMT10_PRINT", "head", "foot", {0, 5, -1, 7, 0, -3});
    ASSERT_EQ(ReadPrintSettings(where, s), Status::Found);
    const PrintSettings defaults;
    EXPECT_EQ(s.headerText, "head");
    EXPECT_EQ(s.footerText, "foot");
    EXPECT_EQ(s.startPage, defaults.startPage);
    EXPECT_EQ(s.pageNumberFormat, defaults.pageNumberFormat);
    EXPECT_EQ(s.pageNumberPosition, defaults.pageNumberPosition);
    EXPECT_TRUE(s.printHeader);  // any nonzero value ticks
    EXPECT_FALSE(s.printPageNumber);
    EXPECT_TRUE(s.printFooter);

    // A file cut short is not a settings file.
    const std::string path = (dir.Path() / "named.ini").string();
    std::ofstream(path, std::ios::binary)
        << FileBytes("RIVUDURAD_QMT10_PRINT", "x", "y", {1, 2, 3, 1, 1}).substr(0, 450);
    EXPECT_EQ(ReadPrintSettingsFile(path, s), Status::NoMarker);
}

TEST(PrintSettings, PageNumberFormats) {
    struct Case {
        int format, startPage, page, pageCount;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, 1, 3, "1"},       {1, 1, 2, 3, ".2."},           {2, 1, 1, 3, "--1--"},
        {3, 10, 3, 3, "第12页"}, {4, 5, 2, 3, "共7页   第6页"}, {4, 1, 1, 1, "共1页   第1页"},
    };
    for (const Case& c : cases) {
        PrintSettings s;
        s.pageNumberFormat = c.format;
        s.startPage = c.startPage;
        EXPECT_EQ(PageNumberText(s, c.page, c.pageCount), c.text) << c.format;
    }
}

}  // namespace
