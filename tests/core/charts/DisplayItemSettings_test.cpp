#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "charts/DisplayItemSettings.h"
#include "platform/FileUtil.h"

namespace corvane {
namespace {

class DisplayItemFile : public ::testing::Test {
protected:
    std::string Dir() const { return dir.Path().string() + "/"; }
    std::string Slot(int i) const {
        return dir.File("QMT1_0DispItemSet" + std::to_string(i) + ".ini");
    }
    std::vector<std::uint8_t> Bytes(int slot) const {
        std::vector<std::uint8_t> b;
        EXPECT_TRUE(ReadWholeFile(Slot(slot), b));
        return b;
    }
    void Write(int slot, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(Slot(slot), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> Stored(std::array<std::int32_t, 7> values) {
        DisplayItemSet s;
        std::copy(values.begin(), values.begin() + 6, s.flags.begin());
        s.reserved = values[6];
        return EncodeDisplayItems(s);
    }
    static std::vector<std::uint8_t> OtherFile() {
        std::vector<std::uint8_t> b(58, 0);
        const std::string text = "RIVUDURAD_QMT10_PRINT";
        std::copy(text.begin(), text.end(), b.begin());
        return b;
    }
    testing::TempDir dir;
};

TEST_F(DisplayItemFile, FirstRunWritesTheDefaultsAsFiftyEightBytes) {
    DisplayItemSet set;
    EXPECT_EQ(LoadDisplayItems(Dir(), set), DisplayItemsLoad::WroteDefaults);
    EXPECT_EQ(set, DisplayItemSet{});
    std::vector<std::uint8_t> want(30, 0);
    const std::string marker = "RIVUDURAD_QMT10_DISP";
    std::copy(marker.begin(), marker.end(), want.begin());
    for (std::uint8_t flag : {1, 1, 1, 0, 0, 0, 0}) {
        want.insert(want.end(), {flag, 0, 0, 0});
    }
    EXPECT_EQ(Bytes(0), want);
}

TEST_F(DisplayItemFile, TheContourMapNeverStartsShownAndTheSeventhValueIsCarried) {
    Write(0, Stored({0, 1, 1, 1, 1, 0, -7}));
    DisplayItemSet set;
    EXPECT_EQ(LoadDisplayItems(Dir(), set), DisplayItemsLoad::Loaded);
    EXPECT_EQ(set.flags, (std::array<std::int32_t, 6>{0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(set.reserved, -7);
    ASSERT_TRUE(SaveDisplayItems(Dir(), set));
    EXPECT_EQ(Bytes(0), Stored({0, 1, 1, 0, 1, 0, -7}));
}

TEST_F(DisplayItemFile, SlotsWithAnotherMarkerArePassedOver) {
    // Slot 0 is another program file; slot 1 holds ours.
    Write(0, OtherFile());
    Write(1, Stored({1, 0, 0, 0, 0, 1, 0}));
    DisplayItemSet set;
    EXPECT_EQ(LoadDisplayItems(Dir(), set), DisplayItemsLoad::Loaded);
    EXPECT_EQ(set.flags, (std::array<std::int32_t, 6>{1, 0, 0, 0, 0, 1}));

    // Without slot 1 the defaults replace the foreign slot 0.
    std::filesystem::remove(Slot(1));
    DisplayItemSet fresh;
    EXPECT_EQ(LoadDisplayItems(Dir(), fresh), DisplayItemsLoad::WroteDefaults);
    EXPECT_EQ(Bytes(0), Stored({1, 1, 1, 0, 0, 0, 0}));
}

TEST_F(DisplayItemFile, AHundredForeignSlotsLeaveTheValuesAlone) {
    for (int i = 0; i < 100; ++i) {
        Write(i, OtherFile());
    }
    DisplayItemSet set;
    set.flags = {0, 0, 0, 0, 1, 1};
    EXPECT_EQ(LoadDisplayItems(Dir(), set), DisplayItemsLoad::NoMarker);
    EXPECT_EQ(set.flags, (std::array<std::int32_t, 6>{0, 0, 0, 0, 1, 1}));
}

TEST_F(DisplayItemFile, AShortFileIsNotTakenForOurs) {
    std::vector<std::uint8_t> bytes = Stored({0, 0, 1, 0, 0, 0, 0});
    bytes.resize(57);
    Write(0, bytes);
    Write(1, Stored({0, 1, 0, 0, 0, 0, 3}));
    DisplayItemSet set;
    EXPECT_EQ(LoadDisplayItems(Dir(), set), DisplayItemsLoad::Loaded);
    EXPECT_EQ(set.flags, (std::array<std::int32_t, 6>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(set.reserved, 3);
}

TEST_F(DisplayItemFile, AnUnwritableDirectoryIsReported) {
    const std::string missing = Dir() + "no-such-folder/";
    DisplayItemSet set;
    EXPECT_FALSE(SaveDisplayItems(missing, set));
    EXPECT_EQ(LoadDisplayItems(missing, set), DisplayItemsLoad::WriteFailed);
}

}  // namespace
}  // namespace corvane
