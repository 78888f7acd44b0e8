#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace corvane {
namespace {

mode_t DefaultFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {
    std::string pattern = target_.string() + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        Fail("cannot create " + pattern, errno);
        return;
    }
    temp_ = name.data();
    // A replaced file keeps its permissions; a new one gets the usual ones
    // instead of mkstemp's private 0600.
    struct stat st {};
    const mode_t mode =
        ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : DefaultFileMode();
    ::fchmod(fd, mode);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        Fail("cannot open " + temp_.string(), errno);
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
        Fail("cannot write " + temp_.string(), errno);
        return false;
    }
    return true;
}

bool AtomicFile::Commit() {
    if (!Ok()) {
        Discard();
        return false;
    }
    if (std::fflush(file_) != 0) {
        Fail("cannot write " + temp_.string(), errno);
    } else if (::fsync(::fileno(file_)) != 0) {
        Fail("cannot flush " + temp_.string(), errno);
    }
    const int closeResult = std::fclose(file_);
    file_ = nullptr;
    if (Ok() && closeResult != 0) {
        Fail("cannot close " + temp_.string(), errno);
    }
    if (Ok() && std::rename(temp_.c_str(), target_.c_str()) != 0) {
        Fail("cannot replace " + target_.string(), errno);
    }
    if (!Ok()) {
        Discard();
        return false;
    }
    committed_ = true;
    temp_.clear();
    return true;
}

void AtomicFile::Fail(const std::string& what, int err) {
    if (error_.empty()) {
        error_ = what + ": " + std::strerror(err);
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
