#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace corvane {

// Reads little-endian fields from a byte span without ever reading past its
// end. A read that does not fit sets the failed flag, yields zeros and moves
// to the end, so one check after a group of reads is enough.
class ArchiveReader {
public:
    explicit ArchiveReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Failed() const { return failed_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    std::size_t Position() const { return pos_; }

    bool ReadBytes(void* out, std::size_t n) {
        if (failed_ || n > Remaining()) {
            failed_ = true;
            pos_ = bytes_.size();
            std::memset(out, 0, n);
            return false;
        }
        if (n > 0) {  // an empty span may have no data pointer at all
            std::memcpy(out, bytes_.data() + pos_, n);
            pos_ += n;
        }
        return true;
    }
    bool Skip(std::size_t n) {
        if (failed_ || n > Remaining()) {
            failed_ = true;
            pos_ = bytes_.size();
            return false;
        }
        pos_ += n;
        return true;
    }
    std::uint32_t ReadU32() {
        std::uint8_t b[4];
        ReadBytes(b, 4);
        return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadU32()); }
    std::int16_t ReadInt16() {
        std::uint8_t b[2];
        ReadBytes(b, 2);
        return static_cast<std::int16_t>(b[0] | b[1] << 8);
    }
    float ReadFloat() {
        const std::uint32_t bits = ReadU32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace corvane
