#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/FileUtil.h"
#include "platform/SettingsSlotFile.h"

using namespace corvane;

namespace {

using Status = SettingsSlotFile::ReadStatus;

const std::string kMarker = "RIVUDURAD_QMT10_TEST";

// A 30-byte marker field holding `text` with garbage after its NUL, then the content.
std::string Record(const std::string& text, const std::string& content) {
    std::string field(30, '\xAA');
    field.replace(0, text.size(), text);
    if (text.size() < 30) {
        field[text.size()] = '\0';
    }
    return field + content;
}

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct ScanCase {
    const char* what;
    // slot n's bytes; "-" leaves the slot missing, "|" makes it a named pipe
    std::vector<std::string> slots;
    Status status;
    std::string content;
};

TEST(SettingsSlotFile, ReadTakesTheFirstSlotWhoseMarkerMatches) {
    const std::vector<ScanCase> cases = {
        {"no file", {}, Status::Missing, ""},
        {"slot 0", {Record(kMarker, "abcd")}, Status::Found, "abcd"},
        {"longer file", {Record(kMarker, "abcdef")}, Status::Found, "abcd"},
        {"wrong marker, then a good slot",
         {Record("RIVUDURAD_QMT10_REPORT", "xxxx"), Record(kMarker, "efgh")},
         Status::Found,
         "efgh"},
        {"marker only as a prefix", {Record(kMarker + "X", "xxxx")}, Status::Missing, ""},
        {"short record, then a good slot",
         {Record(kMarker, "ab"), Record(kMarker, "ijkl")},
         Status::Found,
         "ijkl"},
        {"a pipe nobody writes to is passed over at once",
         {"|", Record(kMarker, "qrst")},
         Status::Found,
         "qrst"},
        {"the first missing slot ends the scan",
         {Record("OTHER", "xxxx"), "-", Record(kMarker, "mnop")},
         Status::Missing,
         ""},
    };
    for (const ScanCase& c : cases) {
        const corvane::testing::TempDir dir;
        const std::string base = dir.Path().string() + "/";
        const SettingsSlotFile file(base, "Set", kMarker);
        for (std::size_t i = 0; i < c.slots.size(); ++i) {
            const std::string path = file.SlotPath(static_cast<int>(i));
            if (c.slots[i] == "|") {
                ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            } else if (c.slots[i] != "-") {
                Put(path, c.slots[i]);
            }
        }
        std::vector<std::uint8_t> content;
        EXPECT_EQ(file.Read(4, content), c.status) << c.what;
        if (c.status == Status::Found) {
            EXPECT_EQ(std::string(content.begin(), content.end()), c.content) << c.what;
        }
    }
}

TEST(SettingsSlotFile, HundredSlotsWithoutTheMarkerAreNoMarker) {
    const corvane::testing::TempDir dir;
    const SettingsSlotFile file(dir.Path().string() + "/", "Set", kMarker);
    for (int i = 0; i < SettingsSlotFile::kSlotCount; ++i) {
        Put(file.SlotPath(i), Record("OTHER", "xxxx"));
    }
    std::vector<std::uint8_t> content;
    EXPECT_EQ(file.Read(4, content), Status::NoMarker);
    Put(file.SlotPath(99), Record(kMarker, "last"));
    EXPECT_EQ(file.Read(4, content), Status::Found);
}

TEST(SettingsSlotFile, WriteReplacesSlotZeroWithTheMarkerField) {
    const corvane::testing::TempDir dir;
    const SettingsSlotFile file(dir.Path().string() + "/", "Set", kMarker);
    EXPECT_EQ(file.SlotPath(7), dir.Path().string() + "/Set7.ini");
    Put(file.SlotPath(0), Record("OTHER", "old content"));
    ASSERT_TRUE(file.Write({'w', 'x', 'y', 'z'}));

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(file.SlotPath(0), bytes));
    std::string expected = kMarker;
    expected.resize(30, '\0');
    expected += "wxyz";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    const SettingsSlotFile nowhere(dir.Path().string() + "/missing/", "Set", kMarker);
    std::string error;
    EXPECT_FALSE(nowhere.Write({'a'}, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
