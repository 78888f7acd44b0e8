#include "transfer/TransferFile.h"

#include "platform/FileUtil.h"

namespace corvane {

std::string TransferFilePath() {
    return TempDirectory() + kTransferFileName;
}

bool TransferFile::Create(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "wbe");
    return file_ != nullptr;
}

bool TransferFile::Append(const std::uint8_t* data, std::size_t size) {
    if (!file_) {
        return false;
    }
    return size == 0 || std::fwrite(data, 1, size, file_) == size;
}

bool TransferFile::Close() {
    if (!file_) {
        return false;
    }
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
}

}  // namespace corvane
