#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvane {

// Where a writer puts its bytes: memory for tests and golden images, a file
// for saving.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Returns false once the bytes could not be stored; later writes are ignored.
    virtual bool Write(const void* data, std::size_t size) = 0;
};

class MemorySink final : public ByteSink {
public:
    bool Write(const void* data, std::size_t size) override {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return true;
    }
    std::vector<std::uint8_t> bytes;
};

}  // namespace corvane
