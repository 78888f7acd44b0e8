#include "platform/SystemErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "TempDir.h"
#include "document/ProjectFile.h"

namespace corvane {
namespace {

TEST(SystemErrorText, CommonErrorsAreChineseOthersKeepTheSystemText) {
    EXPECT_EQ(SystemErrorText(ENOENT), "文件或目录不存在");
    EXPECT_EQ(SystemErrorText(ENOSPC), "磁盘空间不足");
    EXPECT_EQ(SystemErrorText(EACCES), "没有访问权限");
    EXPECT_EQ(SystemErrorText(EPROTO), std::strerror(EPROTO));
}

TEST(SystemErrorText, ReasonsInMessagesAreReplaced) {
    const std::string missing = std::string("cannot open /x: ") + std::strerror(ENOENT);
    EXPECT_EQ(LocalizeSystemErrors(missing), "cannot open /x: 文件或目录不存在");
    // The longer of two texts that share their beginning wins.
    EXPECT_EQ(LocalizeSystemErrors(std::strerror(ENFILE)), "系统中打开的文件过多");
    EXPECT_EQ(LocalizeSystemErrors(std::strerror(EMFILE)), "打开的文件过多");
    EXPECT_EQ(LocalizeSystemErrors("no system text here"), "no system text here");

    // What a failed save really reports comes out in Chinese.
    testing::TempDir dir;
    const SaveResult r = SaveProjectFile(dir.Path() / "no-such-dir" / "a.xsy", Project{});
    ASSERT_FALSE(r.ok);
    EXPECT_NE(LocalizeSystemErrors(r.error).find("文件或目录不存在"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace corvane
