#include "platform/SystemErrorText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace corvane {
namespace {

struct ErrorText {
    int err;
    const char* text;
};

// The errors a user meets when opening or saving files and reaching devices.
constexpr ErrorText kTexts[] = {
    {ENOENT, "文件或目录不存在"},
    {EACCES, "没有访问权限"},
    {EPERM, "不允许的操作"},
    {ENOSPC, "磁盘空间不足"},
    {EDQUOT, "超出磁盘配额"},
    {EROFS, "文件系统是只读的"},
    {EISDIR, "这是一个目录"},
    {ENOTDIR, "路径中有一部分不是目录"},
    {EEXIST, "文件已存在"},
    {ENOTEMPTY, "目录不是空的"},
    {EBUSY, "设备或资源正忙"},
    {ETXTBSY, "文件正被使用"},
    {EIO, "输入/输出错误"},
    {EMFILE, "打开的文件过多"},
    {ENFILE, "系统中打开的文件过多"},
    {ENAMETOOLONG, "文件名过长"},
    {EFBIG, "文件过大"},
    {ENOMEM, "内存不足"},
    {EINVAL, "参数无效"},
    {ELOOP, "符号链接的层数过多"},
    {EXDEV, "不能跨文件系统移动"},
    {ENODEV, "没有这个设备"},
    {ENXIO, "没有这个设备或地址"},
    {EAGAIN, "资源暂时不可用"},
    {EINTR, "操作被中断"},
    {ETIMEDOUT, "操作超时"},
    {ESTALE, "网络文件已失效"},
};

}  // namespace

std::string SystemErrorText(int err) {
    for (const ErrorText& e : kTexts) {
        if (e.err == err) {
            return e.text;
        }
    }
    return std::strerror(err);
}

std::string LocalizeSystemErrors(std::string message) {
    // Longest first: "Too many open files" is part of "Too many open files in system".
    std::vector<std::pair<std::string, const char*>> known;
    for (const ErrorText& e : kTexts) {
        known.emplace_back(std::strerror(e.err), e.text);
    }
    std::stable_sort(known.begin(), known.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [system, chinese] : known) {
        for (std::size_t at = message.find(system); at != std::string::npos;
             at = message.find(system, at + std::strlen(chinese))) {
            message.replace(at, system.size(), chinese);
        }
    }
    return message;
}

}  // namespace corvane
