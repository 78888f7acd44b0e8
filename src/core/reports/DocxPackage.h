#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The parts of an Office package (a zip archive), in archive order. Reading
// and writing go through memory; the caller writes the bytes atomically.
class DocxPackage {
public:
    struct Part {
        std::string name;
        std::vector<std::uint8_t> data;
    };
    enum class Compression { Store, Deflate };

    // False with the reason in `error` for something that is no zip archive,
    // or a part larger than a document part can sensibly be.
    bool Read(std::span<const std::uint8_t> zipBytes, std::string* error = nullptr);
    bool ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

    const Part* Find(std::string_view name) const;
    // Replaces the part of that name, or appends it.
    void Set(std::string_view name, std::vector<std::uint8_t> data);

    // The archive, with fixed entry times so that equal parts give equal bytes.
    bool Write(std::vector<std::uint8_t>& out, Compression compression,
               std::string* error = nullptr) const;

    std::vector<Part> parts;
};

}  // namespace corvane
