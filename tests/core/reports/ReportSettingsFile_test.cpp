#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "platform/FileUtil.h"
#include "reports/ReportSettingsFile.h"
#include "text/GbkText.h"

using namespace corvane;
using corvane::testing::TempDir;

namespace {

std::string Dir(const TempDir& t) {
    return t.Path().string() + "/";
}

std::string SlotPath(const TempDir& t, int slot) {
    return ReportSettingsSlots(Dir(t)).SlotPath(slot);
}

std::vector<std::uint8_t> Slot(const TempDir& t, int slot) {
    std::vector<std::uint8_t> bytes;
    ReadWholeFile(SlotPath(t, slot), bytes);
    return bytes;
}

void PutSlot(const TempDir& t, int slot, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(SlotPath(t, slot), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Foreign() {
    std::vector<std::uint8_t> bytes(kReportSettingsFileSize, 0);
    std::memcpy(bytes.data(), "RIVUDURAD_QMT10_PRINT", 21);
    return bytes;
}

void PutInt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    }
}

std::string FieldAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    const char* p = reinterpret_cast<const char*>(bytes.data() + offset);
    return GbkToUtf8(std::string(p, strnlen(p, 200)));
}

}  // namespace

// The layout, built field by field: marker, twelve 200-byte GBK texts in
// file order, then both dates.
TEST(ReportSettingsFile, LayoutOfTheFile) {
    ReportSettings s;
    s.reportNumber = "R-01";
    s.designUnit = "设计院";
    s.startDate = {2010, 3, 4};
    s.testDate = {2024, 12, 31};
    const std::vector<std::uint8_t> bytes = EncodeReportSettings(s);
    ASSERT_EQ(bytes.size(), 2454u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), "RIVUDURAD_QMT10_REPORT");
    const std::pair<std::size_t, std::string> texts[] = {{30, "R-01"},
                                                         {230, "(填写工程名称)"},
                                                         {430, "(填写工程地址)"},
                                                         {630, "(填写工程结构)"},
                                                         {830, "(填写检测仪器)"},
                                                         {1030, "(填写参检人员)"},
                                                         {1230, "(填写检测内容)"},
                                                         {1430, "(填写委托单位)"},
                                                         {1630, "(填写检测单位)"},
                                                         {1830, "(填写施工单位)"},
                                                         {2030, "(填写监理单位)"},
                                                         {2230, "设计院"}};
    for (const auto& [offset, text] : texts) {
        EXPECT_EQ(FieldAt(bytes, offset), text) << offset;
    }
    std::vector<std::uint8_t> dates(bytes.begin() + 2430, bytes.end());
    std::vector<std::uint8_t> expected(24, 0);
    for (std::size_t i = 0; const int v : {2010, 3, 4, 2024, 12, 31}) {
        PutInt(expected, 4 * i++, v);
    }
    EXPECT_EQ(dates, expected);
}

TEST(ReportSettingsFile, WrongMarkerInSlotZeroAndNoSlotOneWritesTheDefaults) {
    TempDir t;
    PutSlot(t, 0, Foreign());
    ReportSettings s;
    EXPECT_EQ(LoadReportSettings(Dir(t), s), "");
    EXPECT_EQ(s, ReportSettings{});
    EXPECT_EQ(Slot(t, 0), EncodeReportSettings(ReportSettings{}));
}

TEST(ReportSettingsFile, TakesTheFirstSlotWithTheMarker) {
    TempDir t;
    PutSlot(t, 0, Foreign());
    std::filesystem::create_directory(SlotPath(t, 1));
    ReportSettings stored;
    stored.projectName = "滨江大桥";
    PutSlot(t, 2, EncodeReportSettings(stored));
    ReportSettings s;
    EXPECT_EQ(LoadReportSettings(Dir(t), s), "");
    EXPECT_EQ(s.projectName, "滨江大桥");
    // Reading never writes.
    EXPECT_EQ(Slot(t, 0), Foreign());
}

TEST(ReportSettingsFile, HundredForeignSlotsKeepTheDefaultsWithAMessage) {
    TempDir t;
    for (int slot = 0; slot < 100; ++slot) {
        PutSlot(t, slot, Foreign());
    }
    ReportSettings s;
    s.projectName = "kept";
    EXPECT_EQ(LoadReportSettings(Dir(t), s), "读设置文件失败！");
    EXPECT_EQ(s.projectName, "kept");
}

TEST(ReportSettingsFile, DefaultsThatCannotBeWrittenSaySo) {
    TempDir t;
    ReportSettings s;
    EXPECT_EQ(LoadReportSettings(Dir(t) + "missing/", s), "写设置文件失败！");
    std::string error;
    EXPECT_FALSE(SaveReportSettings(Dir(t) + "missing/", s, &error));
    EXPECT_NE(error, "");
}

TEST(ReportSettingsFile, StoredDatesAreLimited) {
    struct Case {
        int y, m, d;
        ReportDate read;
    };
    const Case cases[] = {
        {1970, 5, 6, {1971, 5, 6}},  {2038, 5, 6, {1971, 5, 6}},  {2037, 13, 6, {2037, 1, 6}},
        {2000, 0, 32, {2000, 1, 1}}, {2005, 2, 30, {2005, 3, 2}}, {2004, 2, 29, {2004, 2, 29}},
        {1971, 1, 1, {1971, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = EncodeReportSettings({});
        PutInt(bytes, 2430, c.y);
        PutInt(bytes, 2434, c.m);
        PutInt(bytes, 2438, c.d);
        ReportSettings s;
        DecodeReportSettings(bytes, s);
        EXPECT_EQ(s.startDate, c.read) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(s.testDate, ReportDate{}) << "the test date is the next field";
    }
    // The writer limits the same way.
    ReportSettings out;
    out.testDate = {2038, 13, 0};
    ReportSettings back;
    DecodeReportSettings(EncodeReportSettings(out), back);
    EXPECT_EQ(back.testDate, (ReportDate{1971, 1, 1}));
}

TEST(ReportSettingsFile, LongestTextsRoundTrip) {
    TempDir t;
    ReportSettings s;
    s.projectName = std::string(100, 'x');
    std::string chinese;
    for (int i = 0; i < 50; ++i) {
        chinese += "检";
    }
    s.participants = chinese;  // 100 GBK bytes
    s.reportNumber = "No.2024-检测-0001";
    ASSERT_TRUE(SaveReportSettings(Dir(t), s));
    ReportSettings back;
    back.projectName.clear();
    EXPECT_EQ(LoadReportSettings(Dir(t), back), "");
    EXPECT_EQ(back, s);
}

TEST(ReportSettingsFile, ShortFileKeepsWhatItDoesNotHold) {
    ReportSettings stored;
    stored.reportNumber = "A";
    stored.projectName = "B";
    stored.testDate = {2020, 2, 2};
    std::vector<std::uint8_t> bytes = EncodeReportSettings(stored);
    bytes.resize(30 + 200 + 150);  // the second text is cut
    ReportSettings s;
    DecodeReportSettings(bytes, s);
    EXPECT_EQ(s.reportNumber, "A");
    EXPECT_EQ(s.projectName, ReportSettings{}.projectName);
    EXPECT_EQ(s.testDate, ReportDate{});
}
