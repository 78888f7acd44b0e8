#pragma once

#include <sys/types.h>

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

// The open transfer file. Closed exactly once: by Close(), Discard() or
// destruction, whichever comes first.
class TransferFile {
public:
    TransferFile() = default;
    ~TransferFile() { Close(); }
    TransferFile(const TransferFile&) = delete;
    TransferFile& operator=(const TransferFile&) = delete;

    // Creates (truncates) the file for binary writing; closes one still open.
    // A path that names a directory, a pipe or a device is refused, without
    // waiting for a pipe's reader.
    bool Create(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // Appends bytes; false when the file is not open or the write failed.
    bool Append(const std::uint8_t* data, std::size_t size);
    // Flushes and closes; false when nothing was open, or when this or an
    // earlier write failed.
    bool Close();
    // Closes the file and removes it: what it holds is not to be imported.
    void Discard();

    const std::string& Path() const { return path_; }
    // The system's reason for the last failure of Create, Append or Close.
    const std::string& Error() const { return error_; }
    // `text` (one of the program's messages) with the file and the reason of
    // its last failure on a second line, for the user.
    std::string FailureText(const char* text) const;

private:
    void Fail(const char* reason);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    bool writeFailed_ = false;
    // The file that was created, so that Discard() never removes another one
    // put in its place.
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace corvane
