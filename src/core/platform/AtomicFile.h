#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/ByteSink.h"

namespace corvane {

// Writes a file so that the target is either its old self or the complete new
// contents: the bytes go to a temporary file beside the target, which is
// flushed to disk and renamed over the target only by Commit(). A writer
// destroyed without a successful Commit() removes its temporary file.
class AtomicFile final : public ByteSink {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Ok() const { return error_.empty(); }
    // Why the file could not be written (empty while all is well).
    const std::string& Error() const { return error_; }

    bool Write(const void* data, std::size_t size) override;
    // Completes the file; false (with Error()) when anything failed, in which
    // case the target is untouched.
    bool Commit();

private:
    void Fail(const std::string& what, int err);
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::FILE* file_ = nullptr;
    std::string error_;
    bool committed_ = false;
};

}  // namespace corvane
