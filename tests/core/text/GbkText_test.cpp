#include <gtest/gtest.h>

#include "text/FixedText.h"
#include "text/GbkText.h"

using namespace corvane;

namespace {

// Every GBK cut must end on a character boundary: walking the kept bytes from
// the start never leaves a lead byte without its trail byte.
bool EndsOnBoundary(std::string_view gbk) {
    std::size_t i = 0;
    while (i < gbk.size()) {
        auto b = static_cast<unsigned char>(gbk[i]);
        i += (b >= 0x81 && b <= 0xFE) ? 2 : 1;
    }
    return i == gbk.size();
}

}  // namespace

TEST(GbkText, ConvertsKnownCharactersBothWays) {
    // "中文" in GBK is D6 D0 CE C4; ASCII passes unchanged.
    const std::string gbk =
        "\xD6\xD0\xCE\xC4"
        "A1";
    EXPECT_EQ(Utf8ToGbk("中文A1"), gbk);
    EXPECT_EQ(GbkToUtf8(gbk), "中文A1");
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk("测区～构件（描述）")), "测区～构件（描述）");
}

TEST(GbkText, BadInputIsReplacedNotDropped) {
    // A lone lead byte at the end, and an invalid pair, each cost one U+FFFD.
    EXPECT_EQ(GbkToUtf8("ab\xD6"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8("\xFF"
                        "x"),
              "\xEF\xBF\xBD"
              "x");
    // Characters GBK has no code for, and broken UTF-8, become '?'.
    EXPECT_EQ(Utf8ToGbk("a😀b"), "a?b");
    EXPECT_EQ(Utf8ToGbk("a\xE4\xB8"
                        "b"),
              "a?b");
}

TEST(GbkText, CutNeverSplitsATwoByteCharacter) {
    // 42 bytes: ASCII and Chinese mixed so that byte 31 falls inside a character.
    const std::string gbk = Utf8ToGbk("AB滨江大桥3#跨桥面板左幅第十二跨伸缩缝附近");
    ASSERT_GE(gbk.size(), 40u);
    for (std::size_t limit = 0; limit <= gbk.size(); ++limit) {
        std::string_view cut = CutGbk(gbk, limit);
        EXPECT_LE(cut.size(), limit);
        EXPECT_GE(cut.size() + 1, std::min(limit, gbk.size())) << "lost more than one byte";
        EXPECT_TRUE(EndsOnBoundary(cut)) << "limit " << limit;
        EXPECT_EQ(gbk.compare(0, cut.size(), cut), 0);
    }
    EXPECT_EQ(GbkToUtf8(CutGbk(gbk, 31)), "AB滨江大桥3#跨桥面板左幅第十二");
}

TEST(FixedText, HoldsAtMostSizeMinusOneBytesAndKeepsTrailingBytes) {
    FixedText<32> t;
    t.SetUtf8("构件名称构件名称构件名称构件名称构件名称");  // 40 GBK bytes
    EXPECT_EQ(t.Gbk().size(), 30u);                         // 15 whole characters
    EXPECT_EQ(t.bytes[30], '\0');
    EXPECT_EQ(t.Utf8(), "构件名称构件名称构件名称构件名");

    // A field read from a file without a terminator ends at its last byte.
    FixedText<8> raw;
    raw.bytes = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    EXPECT_EQ(raw.Gbk(), "abcdefg");
    // Bytes after the terminator are part of the field's identity.
    FixedText<8> other = raw;
    other.bytes[3] = '\0';
    FixedText<8> junk = other;
    junk.bytes[6] = 'Z';
    EXPECT_EQ(other.Gbk(), junk.Gbk());
    EXPECT_FALSE(other == junk);
}
