#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "platform/BufferedTextWriter.h"
#include "platform/ByteSink.h"

namespace corvane {
namespace {

std::string Printf(const char* format, double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string Written(const MemorySink& sink) {
    return {sink.bytes.begin(), sink.bytes.end()};
}

// Formats every value with `write` and with printf's `format`, one per line,
// and compares the two texts line by line.
template <typename Values, typename Write>
void ExpectSameAsPrintf(const Values& values, const char* format, Write write) {
    MemorySink sink;
    BufferedTextWriter w(sink);
    std::string want;
    for (const auto v : values) {
        write(w, v);
        w.Char('\n');
        want += Printf(format, static_cast<double>(v)) + "\n";
    }
    ASSERT_TRUE(w.Flush());
    const std::string got = Written(sink);
    ASSERT_EQ(got.size(), want.size()) << format;
    if (got != want) {
        std::size_t k = 0;
        while (got[k] == want[k]) {
            ++k;
        }
        const std::size_t line = want.rfind('\n', k) + 1;
        FAIL() << format << ": " << want.substr(line, want.find('\n', line) - line) << " became "
               << got.substr(line, got.find('\n', line) - line);
    }
}

std::vector<float> EdgeFloats() {
    std::vector<float> v = {0.0f,
                            -0.0f,
                            1.0f,
                            -400.0f,
                            0.0078125f,   // 7812.5 millionths: a tie, to even
                            0.0234375f,   // 23437.5: a tie, to even upward
                            -0.0078125f,  // a negative tie
                            5e-7f,
                            -5e-7f,
                            4.9999999e-7f,
                            1e-7f,
                            -1e-7f,
                            0.9999995f,
                            999999.94f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN()};
    // Around the largest magnitudes taken on the integer path.
    for (const float p : {0x1p43f, 0x1p44f, 0x1p45f, 0x1p-20f, 0x1p-21f, 0x1p-60f}) {
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0f));
        v.push_back(std::nextafter(p, INFINITY));
        v.push_back(-p);
    }
    return v;
}

TEST(BufferedTextWriter, Fixed6IsPrintfOfEveryFloat) {
    ExpectSameAsPrintf(EdgeFloats(), "%.6f", [](BufferedTextWriter& w, float f) { w.Fixed6(f); });
    // Every bit pattern's kind: random patterns over the whole range, and
    // the magnitudes of potentials in millivolts, where ties and carries into
    // the integer part are frequent.
    std::mt19937 rng(7);
    std::vector<float> values;
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_real_distribution<float> potential(-1000.0f, 1000.0f);
    for (int i = 0; i < 300000; ++i) {
        values.push_back(std::bit_cast<float>(bits(rng)));
        const float p = potential(rng);
        values.push_back(p);
        values.push_back(std::round(p * 128.0f) / 128.0f);  // exact halves of millionths
    }
    ExpectSameAsPrintf(values, "%.6f", [](BufferedTextWriter& w, float f) { w.Fixed6(f); });
}

TEST(BufferedTextWriter, FixedAndGeneralArePrintf) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> metres(-50.0, 50.0);
    std::uniform_real_distribution<double> exponent(-30.0, 30.0);
    std::vector<double> values = {
        0.0,    -0.0, 1e300,           -1e-300,
        0.5e-6, 2.5,  1234567890123.0, std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 50000; ++i) {
        values.push_back(metres(rng));
        values.push_back(std::pow(10.0, exponent(rng)) * (i % 2 == 0 ? 1 : -1));
        values.push_back(static_cast<float>(metres(rng) * 40.0));
    }
    ExpectSameAsPrintf(values, "%.6f", [](BufferedTextWriter& w, double v) { w.Fixed(v, 6); });
    ExpectSameAsPrintf(values, "%.9g", [](BufferedTextWriter& w, double v) { w.General(v, 9); });
}

// Takes bytes until `limit` have come, then refuses.
class ShortSink final : public ByteSink {
public:
    explicit ShortSink(std::size_t limit) : limit_(limit) {}
    bool Write(const void*, std::size_t size) override {
        writes.push_back(size);
        taken_ += size;
        return taken_ <= limit_;
    }
    std::vector<std::size_t> writes;

private:
    std::size_t limit_;
    std::size_t taken_ = 0;
};

TEST(BufferedTextWriter, PassesBoundedChunksAndReportsAFailedSink) {
    const std::string line(1000, 'x');
    MemorySink memory;
    ShortSink failing(100000);
    BufferedTextWriter whole(memory), cut(failing);
    for (int i = 0; i < 300; ++i) {
        whole.Text(line);
        cut.Text(line);
    }
    whole.Text(std::string(200000, 'y'));  // longer than the buffer
    EXPECT_TRUE(whole.Flush());
    EXPECT_EQ(memory.bytes.size(), 500000u);
    EXPECT_EQ(Written(memory).substr(299000, 1001), line + "y");
    EXPECT_FALSE(cut.Flush());
    for (std::size_t size : failing.writes) {
        EXPECT_LE(size, 1u << 16);
    }
    // Nothing more reaches a sink that has failed.
    const std::size_t writes = failing.writes.size();
    cut.Text(line);
    EXPECT_FALSE(cut.Flush());
    EXPECT_EQ(failing.writes.size(), writes);
}

}  // namespace
}  // namespace corvane
