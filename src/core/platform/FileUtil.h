#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

// Reads a whole regular file into `bytes`; on failure returns false and puts
// the system's reason into `error` (when given).
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                   std::string* error = nullptr);

// The user's temporary directory with a trailing separator (TMPDIR moves it).
std::string TempDirectory();

}  // namespace corvane
