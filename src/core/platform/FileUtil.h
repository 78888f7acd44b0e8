#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

// The reason given for a path that names a pipe, a device or a directory
// where a file is wanted.
inline constexpr char kNotRegularFileText[] = "not a regular file";

// Reads a whole regular file into `bytes`; on failure returns false and puts
// the reason into `error` (when given): the system's text, or
// kNotRegularFileText. The file is opened without blocking, so a named pipe
// with no writer is refused at once instead of waiting for one.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                   std::string* error = nullptr);
// The same for at most the first `maxBytes` bytes of the file.
bool ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes,
                   std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

// The user's temporary directory with a trailing separator (TMPDIR moves it).
std::string TempDirectory();

// A write beyond the process's file-size limit (a quota, `ulimit -f`) then
// fails with EFBIG like any other write error, instead of killing the
// process with SIGXFSZ before it can keep the old file and say why.
void IgnoreFileSizeSignal();

}  // namespace corvane
