#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/ByteSink.h"

namespace corvane {

// Writes a file so that the target is either its old self or the complete new
// contents, even when the process is killed half-way.
//
// The bytes go to a temporary file in the target's folder, which is flushed
// to disk and put in place of the target only by Commit(). By default the
// temporary has no name (O_TMPFILE), so a killed save leaves nothing behind:
// a new target is linked into place directly, and an existing one is
// replaced by giving the file a name "TARGET.tmp-XXXXXX" and renaming it over
// the target at once. Where the file system cannot make unnamed files, the
// named temporary holds the bytes from the start. A "TARGET.tmp-XXXXXX"
// older than a minute was left by a save killed in between and is removed
// before the next save of that target. A writer destroyed without a
// successful Commit() removes its temporary file.
class AtomicFile final : public ByteSink {
public:
    enum class Temporary { Unnamed, Named };
    static constexpr std::chrono::seconds kStaleTemporaryAge{60};

    // `Named` skips the unnamed temporary (for tests of the fallback).
    explicit AtomicFile(std::filesystem::path target, Temporary temporary = Temporary::Unnamed);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Ok() const { return error_.empty(); }
    // Why the file could not be written: the system's text, or
    // kNotRegularFileText for a target that is a directory, a pipe or a
    // device (empty while all is well).
    const std::string& Error() const { return error_; }

    bool Write(const void* data, std::size_t size) override;
    // Completes the file; false (with Error()) when anything failed, in which
    // case the target is untouched.
    bool Commit();

private:
    void Fail(int err);
    void Fail(const char* reason);
    // Gives the unnamed temporary the target's name (with Error() on failure).
    void LinkIntoPlace();
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temp_;  // the named temporary; empty for an unnamed one
    std::FILE* file_ = nullptr;
    std::string error_;
    bool committed_ = false;
};

}  // namespace corvane
