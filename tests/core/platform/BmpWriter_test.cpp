#include "platform/BmpWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/FileUtil.h"

namespace corvane {
namespace {

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(BmpWriterTest, ThirtyTwoBitHeaderAndBottomUpRows) {
    // 3 x 2 pixels, top row 0x11.., bottom row 0x22..
    std::vector<std::uint8_t> px(3 * 4 * 2);
    for (std::size_t i = 0; i < 12; ++i) {
        px[i] = 0x11;
        px[12 + i] = 0x22;
    }
    BmpSource src{3, 2, 32, 12, px, {}};
    std::vector<std::uint8_t> out;
    ASSERT_EQ(EncodeBmp(src, out), BmpStatus::Ok);
    ASSERT_EQ(out.size(), 14u + 40u + 24u);
    EXPECT_EQ(out[0], 'B');
    EXPECT_EQ(out[1], 'M');
    EXPECT_EQ(Get32(out, 2), out.size());
    EXPECT_EQ(Get32(out, 6), 0u);
    EXPECT_EQ(Get32(out, 10), 54u);
    EXPECT_EQ(Get32(out, 14), 40u);
    EXPECT_EQ(Get32(out, 18), 3u);
    EXPECT_EQ(Get32(out, 22), 2u);  // positive: bottom-up
    EXPECT_EQ(Get16(out, 26), 1u);
    EXPECT_EQ(Get16(out, 28), 32u);
    EXPECT_EQ(Get32(out, 30), 0u);
    EXPECT_EQ(Get32(out, 34), 0u);
    EXPECT_EQ(Get32(out, 38), 3u);  // resolution fields hold the size
    EXPECT_EQ(Get32(out, 42), 2u);
    EXPECT_EQ(Get32(out, 46), 0u);
    EXPECT_EQ(Get32(out, 50), 0u);
    EXPECT_EQ(out[54], 0x22);  // first stored row is the bottom one
    EXPECT_EQ(out[54 + 12], 0x11);
}

TEST(BmpWriterTest, RowsArePaddedAndSmallDepthsCarryAFullColourTable) {
    struct Case {
        int bits;
        int width;
        std::size_t rowBytes;
        std::size_t colours;
    };
    const Case cases[] = {{24, 3, 12, 0}, {8, 5, 8, 256}, {4, 3, 4, 16}, {1, 9, 4, 2}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> px(64, 0xAB);
        const std::uint32_t palette[] = {0x00FF0000u, 0x0000FF00u};
        BmpSource src{c.width, 2, c.bits, 16, px, palette};
        std::vector<std::uint8_t> out;
        ASSERT_EQ(EncodeBmp(src, out), BmpStatus::Ok) << c.bits;
        const std::size_t offset = 54 + 4 * c.colours;
        EXPECT_EQ(Get32(out, 10), offset) << c.bits;
        EXPECT_EQ(out.size(), offset + 2 * c.rowBytes) << c.bits;
        if (c.colours > 0) {
            EXPECT_EQ(Get32(out, 54), 0x00FF0000u);
            EXPECT_EQ(Get32(out, 58), 0x0000FF00u);
            if (c.colours > 2) {
                EXPECT_EQ(Get32(out, 62), 0u) << "entries beyond the palette are zero";
            }
        }
    }
}

TEST(BmpWriterTest, RefusesEmptyShortAndOddInput) {
    std::vector<std::uint8_t> px(8);
    std::vector<std::uint8_t> out;
    EXPECT_EQ(EncodeBmp({0, 5, 32, 0, px, {}}, out), BmpStatus::EmptyImage);
    EXPECT_EQ(EncodeBmp({5, 0, 32, 20, px, {}}, out), BmpStatus::EmptyImage);
    EXPECT_EQ(EncodeBmp({2, 2, 32, 8, px, {}}, out), BmpStatus::BadFormat);  // needs 16 bytes
    EXPECT_EQ(EncodeBmp({1, 1, 16, 4, px, {}}, out), BmpStatus::BadFormat);
    EXPECT_TRUE(out.empty());
}

TEST(BmpWriterTest, WriteFileReportsAFolderThatCannotHoldIt) {
    std::vector<std::uint8_t> px(4, 0x7F);
    BmpSource src{1, 1, 32, 4, px, {}};
    const std::filesystem::path ok = TempDirectory() + "corvane-bmp-test.bmp";
    BmpWriteResult r = WriteBmpFile(ok, src);
    ASSERT_EQ(r.status, BmpStatus::Ok);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(ok, back));
    EXPECT_EQ(back.size(), 58u);
    std::filesystem::remove(ok);

    r = WriteBmpFile("/nonexistent-folder/x.bmp", src);
    EXPECT_EQ(r.status, BmpStatus::CreateFailed);
    EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace corvane
