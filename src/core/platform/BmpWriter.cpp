#include "platform/BmpWriter.h"

#include <cstring>
#include <new>

#include "platform/AtomicFile.h"

namespace corvane {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

bool SupportedBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

}  // namespace

BmpStatus EncodeBmp(const BmpSource& source, std::vector<std::uint8_t>& out) {
    out.clear();
    if (source.width <= 0 || source.height <= 0) {
        return BmpStatus::EmptyImage;
    }
    if (!SupportedBitCount(source.bitCount)) {
        return BmpStatus::BadFormat;
    }
    const std::uint64_t width = static_cast<std::uint64_t>(source.width);
    const std::uint64_t height = static_cast<std::uint64_t>(source.height);
    const std::uint64_t rowBits = width * static_cast<std::uint64_t>(source.bitCount);
    const std::uint64_t usedBytes = (rowBits + 7) / 8;
    const std::uint64_t rowBytes = (rowBits + 31) / 32 * 4;
    if (source.stride < usedBytes ||
        source.pixels.size() < source.stride * (height - 1) + usedBytes) {
        return BmpStatus::BadFormat;
    }
    const std::uint64_t colours = source.bitCount <= 8 ? (1u << source.bitCount) : 0;
    const std::uint64_t offset = kFileHeaderSize + kInfoHeaderSize + colours * 4;
    const std::uint64_t total = offset + rowBytes * height;
    if (total > 0xFFFFFFFFu) {
        return BmpStatus::NoMemory;
    }
    try {
        out.assign(static_cast<std::size_t>(total), 0);
    } catch (const std::bad_alloc&) {
        out.clear();
        return BmpStatus::NoMemory;
    }
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, static_cast<std::uint32_t>(total));
    Put32(p + 10, static_cast<std::uint32_t>(offset));
    std::uint8_t* info = p + kFileHeaderSize;
    Put32(info + 0, kInfoHeaderSize);
    Put32(info + 4, static_cast<std::uint32_t>(width));
    Put32(info + 8, static_cast<std::uint32_t>(height));
    Put16(info + 12, 1);
    Put16(info + 14, static_cast<std::uint32_t>(source.bitCount));
    // Compression, image size and the colour counts stay 0.
    Put32(info + 24, static_cast<std::uint32_t>(width));
    Put32(info + 28, static_cast<std::uint32_t>(height));
    std::uint8_t* table = info + kInfoHeaderSize;
    for (std::uint64_t i = 0; i < colours && i < source.palette.size(); ++i) {
        Put32(table + 4 * i, source.palette[i] & 0x00FFFFFFu);
    }
    std::uint8_t* rows = p + offset;
    for (std::uint64_t r = 0; r < height; ++r) {
        const std::uint8_t* from = source.pixels.data() + source.stride * (height - 1 - r);
        std::memcpy(rows + rowBytes * r, from, static_cast<std::size_t>(usedBytes));
    }
    return BmpStatus::Ok;
}

BmpWriteResult WriteBmpFile(const std::filesystem::path& path, const BmpSource& source) {
    BmpWriteResult result;
    std::vector<std::uint8_t> bytes;
    result.status = EncodeBmp(source, bytes);
    if (result.status != BmpStatus::Ok) {
        return result;
    }
    AtomicFile file(path);
    if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
        result.status = BmpStatus::CreateFailed;
        result.error = file.Error();
    }
    return result;
}

}  // namespace corvane
