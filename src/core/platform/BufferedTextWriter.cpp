#include "platform/BufferedTextWriter.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/ByteSink.h"

namespace corvane {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
// printf "%.*f" of the largest double with a dozen decimals stays below this.
constexpr std::size_t kLongestNumber = 400;

// "00", "01", ... "99" one after another.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

}  // namespace

BufferedTextWriter::BufferedTextWriter(ByteSink& sink) : sink_(sink), buffer_(kBufferSize) {}

char* BufferedTextWriter::Reserve(std::size_t size) {
    if (buffer_.size() - used_ < size) {
        Flush();
    }
    return buffer_.data() + used_;
}

bool BufferedTextWriter::Flush() {
    if (used_ > 0 && ok_) {
        ok_ = sink_.Write(buffer_.data(), used_);
    }
    used_ = 0;
    return ok_;
}

void BufferedTextWriter::Text(std::string_view text) {
    if (text.size() > buffer_.size()) {
        Flush();
        ok_ = ok_ && sink_.Write(text.data(), text.size());
        return;
    }
    std::memcpy(Reserve(text.size()), text.data(), text.size());
    used_ += text.size();
}

void BufferedTextWriter::Char(char c) {
    *Reserve(1) = c;
    ++used_;
}

void BufferedTextWriter::Fixed(double value, int precision) {
    char* p = Reserve(kLongestNumber);
    used_ = static_cast<std::size_t>(
        std::to_chars(p, p + kLongestNumber, value, std::chars_format::fixed, precision).ptr -
        buffer_.data());
}

void BufferedTextWriter::General(double value, int precision) {
    char* p = Reserve(kLongestNumber);
    used_ = static_cast<std::size_t>(
        std::to_chars(p, p + kLongestNumber, value, std::chars_format::general, precision).ptr -
        buffer_.data());
}

void BufferedTextWriter::Fixed6(float value) {
    // value = m 2^e exactly, so value x 10^6 = m 5^6 2^(e + 6): an integer
    // shifted, rounded to the nearest with ties to even as printf rounds.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xff);
    const std::uint64_t fraction = bits & 0x7fffff;
    const std::uint64_t m = biased == 0 ? fraction : fraction | 0x800000;
    const int shift = (biased == 0 ? -149 : biased - 150) + 6;
    // m 5^6 < 2^38: shifts up to 25 stay within 64 bits. Infinities, NaNs and
    // values beyond 2^44 take the general formatter.
    if (biased == 0xff || shift > 25) {
        Fixed(value, 6);
        return;
    }
    const std::uint64_t scaled = m * 15625;
    std::uint64_t units = 0;
    if (shift >= 0) {
        units = scaled << shift;
    } else if (shift > -64) {
        const int k = -shift;
        units = scaled >> k;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << k) - 1);
        const std::uint64_t half = std::uint64_t{1} << (k - 1);
        if (rest > half || (rest == half && (units & 1) != 0)) {
            ++units;
        }
    }
    char* p = Reserve(32);
    char* const start = p;
    if ((bits >> 31) != 0) {
        *p++ = '-';
    }
    p = std::to_chars(p, p + 20, units / 1000000).ptr;
    *p = '.';
    const auto decimals = static_cast<std::uint32_t>(units % 1000000);
    std::memcpy(p + 1, &kDigitPairs[2 * (decimals / 10000)], 2);
    std::memcpy(p + 3, &kDigitPairs[2 * (decimals / 100 % 100)], 2);
    std::memcpy(p + 5, &kDigitPairs[2 * (decimals % 100)], 2);
    used_ += static_cast<std::size_t>(p + 7 - start);
}

}  // namespace corvane
