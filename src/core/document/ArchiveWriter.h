#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/ByteSink.h"

namespace corvane {

// Writes little-endian fields to a sink.
class ArchiveWriter {
public:
    explicit ArchiveWriter(ByteSink& sink) : sink_(sink) {}

    bool Ok() const { return ok_; }

    void WriteBytes(const void* data, std::size_t n) { ok_ = sink_.Write(data, n) && ok_; }
    void WriteZeros(std::size_t n) {
        static const std::uint8_t zeros[256] = {};
        while (n > 0) {
            const std::size_t chunk = n < sizeof zeros ? n : sizeof zeros;
            WriteBytes(zeros, chunk);
            n -= chunk;
        }
    }
    void WriteU32(std::uint32_t v) {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16),
                                   static_cast<std::uint8_t>(v >> 24)};
        WriteBytes(b, 4);
    }
    void WriteInt32(std::int32_t v) { WriteU32(static_cast<std::uint32_t>(v)); }
    void WriteInt16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        const std::uint8_t b[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
        WriteBytes(b, 2);
    }
    void WriteFloat(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        WriteU32(bits);
    }

private:
    ByteSink& sink_;
    bool ok_ = true;
};

}  // namespace corvane
