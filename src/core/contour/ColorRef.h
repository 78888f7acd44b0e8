#pragma once

#include <cstdint>

namespace corvane {

// A colour as the charts store it: 0x00BBGGRR, one byte per channel.
using COLORREF = std::uint32_t;

constexpr COLORREF MakeRgb(int r, int g, int b) {
    return static_cast<COLORREF>(r & 0xFF) | (static_cast<COLORREF>(g & 0xFF) << 8) |
           (static_cast<COLORREF>(b & 0xFF) << 16);
}
constexpr int RedOf(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

inline constexpr COLORREF kWhite = MakeRgb(255, 255, 255);
inline constexpr COLORREF kBlack = MakeRgb(0, 0, 0);

}  // namespace corvane
