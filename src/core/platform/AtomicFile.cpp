#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>

#include "platform/FileUtil.h"

namespace corvane {
namespace {

constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX

mode_t DefaultFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Removes "TARGET.tmp-XXXXXX" files that a save of the same target, killed
// before it could clean up, left behind more than kStaleTemporaryAge ago.
// A younger one may belong to a save that is still running.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string prefix = target.filename().string() + std::string(kTempInfix);
    std::error_code ec;
    std::filesystem::directory_iterator it(FolderOf(target), ec);
    if (ec) {
        return;
    }
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kTempSuffixLength || name.rfind(prefix, 0) != 0 ||
            !entry.is_regular_file(ec) || entry.is_symlink(ec)) {
            continue;
        }
        const auto written = entry.last_write_time(ec);
        if (!ec && now - written > AtomicFile::kStaleTemporaryAge) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

std::string RandomSuffix() {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string s(kTempSuffixLength, 'X');
    for (char& c : s) {
        c = kChars[random() % (sizeof kChars - 1)];
    }
    return s;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, Temporary temporary)
    : target_(std::move(target)) {
    // Renaming over a device or a pipe would replace it, and a directory
    // cannot be replaced: only a regular file (or a new name) is a target.
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        Fail(kNotRegularFileText);
        return;
    }
    // A replaced file keeps its permissions; a new one gets the usual ones.
    const mode_t mode = exists ? (st.st_mode & 07777) : DefaultFileMode();
    RemoveStaleTemporaries(target_);

    int fd = -1;
    // The unnamed file is linked into place through /proc, so both are needed.
    if (temporary == Temporary::Unnamed && ::access("/proc/self/fd", X_OK) == 0) {
        fd = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        std::string pattern = target_.string() + std::string(kTempInfix) + "XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            Fail(errno);
            return;
        }
        temp_ = pattern;
    }
    // mkstemp makes a private 0600 file, and O_TMPFILE knows nothing of the
    // file it replaces.
    ::fchmod(fd, mode);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        Fail(errno);
        ::close(fd);
        Discard();
        return;
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

AtomicFile::~AtomicFile() {
    if (!committed_) {
        Discard();
    }
}

bool AtomicFile::Write(const void* data, std::size_t size) {
    if (!Ok()) {
        return false;
    }
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) {
        Fail(errno);
        return false;
    }
    return true;
}

bool AtomicFile::Commit() {
    if (!Ok()) {
        Discard();
        return false;
    }
    if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    if (temp_.empty()) {
        // The unnamed file must still be open to be linked.
        LinkIntoPlace();
        std::fclose(file_);  // its bytes are on the disk already
        file_ = nullptr;
    } else {
        const int closeResult = std::fclose(file_);
        file_ = nullptr;
        if (closeResult != 0) {
            Fail(errno);
        } else if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
            Fail(errno);
        }
    }
    if (!Ok()) {
        Discard();
        return false;
    }
    committed_ = true;
    temp_.clear();
    return true;
}

void AtomicFile::LinkIntoPlace() {
    const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file_));
    // A new target gets its name in one step.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return;
    }
    if (errno != EEXIST) {
        Fail(errno);
        return;
    }
    // An existing target can only be replaced by renaming over it, so the file
    // needs a name of its own for the moment between the two calls, which
    // follow each other at once: a kill between them is the only way to
    // leave the name behind.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = target_.string() + std::string(kTempInfix) + RandomSuffix();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            if (std::rename(name.c_str(), target_.c_str()) != 0) {
                Fail(errno);
                ::unlink(name.c_str());
            }
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    Fail(errno);
}

void AtomicFile::Fail(int err) {
    Fail(std::strerror(err));
}

void AtomicFile::Fail(const char* reason) {
    if (error_.empty()) {
        error_ = reason;
    }
}

void AtomicFile::Discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace corvane
