#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace corvane {

// The file an exchange writes everything the instrument sends into; the
// import reads it back. Its layout is the instrument's memory image: a
// 16-byte header, one 16-byte entry per zone, then 6 bytes per point, all
// numbers big-endian.
inline constexpr char kTransferFileName[] = "QMT_TemDataFile.tem";

// "<temp dir>QMT_TemDataFile.tem".
std::string TransferFilePath();

// The open transfer file. Closed exactly once: by Close() or by destruction,
// whichever comes first.
class TransferFile {
public:
    TransferFile() = default;
    ~TransferFile() { Close(); }
    TransferFile(const TransferFile&) = delete;
    TransferFile& operator=(const TransferFile&) = delete;

    // Creates (truncates) the file for binary writing; closes one still open.
    bool Create(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // Appends bytes; false when the file is not open or the write failed.
    bool Append(const std::uint8_t* data, std::size_t size);
    // Flushes and closes; false when nothing was open or the flush failed.
    bool Close();

private:
    std::FILE* file_ = nullptr;
};

}  // namespace corvane
