#include "transfer/TransferFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileUtil.h"

namespace corvane {

std::string TransferFilePath() {
    return TempDirectory() + kTransferFileName;
}

bool TransferFile::Create(const std::string& path) {
    Close();
    path_ = path;
    error_.clear();
    writeFailed_ = false;
    // Without O_TRUNC until the file is known to be a regular one.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        Fail(std::strerror(errno));
        return false;
    }
    struct stat st {};
    const char* problem = nullptr;
    if (::fstat(fd, &st) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        problem = kNotRegularFileText;
    } else if (::ftruncate(fd, 0) != 0) {
        problem = std::strerror(errno);
    }
    if (problem) {
        Fail(problem);
        ::close(fd);
        return false;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        Fail(std::strerror(errno));
        ::close(fd);
        return false;
    }
    return true;
}

bool TransferFile::Append(const std::uint8_t* data, std::size_t size) {
    if (!file_) {
        return false;
    }
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) {
        writeFailed_ = true;
        Fail(std::strerror(errno));
        return false;
    }
    return true;
}

bool TransferFile::Close() {
    if (!file_) {
        return false;
    }
    const bool closed = std::fclose(file_) == 0;
    if (!closed) {
        Fail(std::strerror(errno));
    }
    file_ = nullptr;
    return closed && !writeFailed_;
}

void TransferFile::Discard() {
    Close();
    if (path_.empty() || inode_ == 0) {
        return;
    }
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_) {
        ::unlink(path_.c_str());
    }
    inode_ = 0;
}

std::string TransferFile::FailureText(const char* text) const {
    return std::string(text) + "\n" + path_ + ": " + error_;
}

void TransferFile::Fail(const char* reason) {
    error_ = reason;
}

}  // namespace corvane
