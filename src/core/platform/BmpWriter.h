#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace corvane {

// An image to be written as a BMP: rows top to bottom, `stride` bytes apart,
// each holding `width` pixels of `bitCount` bits (1, 4, 8, 24 or 32; deeper
// formats are blue-green-red(-unused) bytes, as the screen holds them).
struct BmpSource {
    int width = 0;
    int height = 0;
    int bitCount = 32;
    std::size_t stride = 0;
    std::span<const std::uint8_t> pixels;
    // 0x00RRGGBB entries for 8 bits or fewer; missing entries are written as 0.
    std::span<const std::uint32_t> palette;
};

enum class BmpStatus {
    Ok,
    EmptyImage,    // width or height is 0: nothing to write
    BadFormat,     // unsupported bit count, or the pixels are shorter than claimed
    NoMemory,      // the file image could not be allocated
    CreateFailed,  // the file could not be written (error holds the reason)
};

inline constexpr char kNoMemoryText[] = "分配不到内存!";

// The bytes of a standard BMP file: file header, 40-byte info header with a
// positive height (rows bottom-up), a colour table of 2^bitCount entries for
// 8 bits or fewer, then the rows padded to 4 bytes. The resolution fields
// hold the image's width and height in pixels, as the program's bitmaps
// always have.
BmpStatus EncodeBmp(const BmpSource& source, std::vector<std::uint8_t>& out);

struct BmpWriteResult {
    BmpStatus status = BmpStatus::Ok;
    std::string error;
};

// Encodes and writes the file atomically (the old file stays when writing fails).
BmpWriteResult WriteBmpFile(const std::filesystem::path& path, const BmpSource& source);

}  // namespace corvane
