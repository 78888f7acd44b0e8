#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "document/ProjectFile.h"
#include "platform/FileUtil.h"

using namespace corvane;

namespace {

using corvane::testing::TempDir;

std::size_t Entries(const TempDir& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                                  std::filesystem::directory_iterator()));
}

Project ProjectWithPoints(int n) {
    Project p;
    ZoneRecord z;
    for (int i = 0; i < n; ++i)
        z.points.push_back({i, i, -i});
    p.zones.push_back(z);
    return p;
}

// Limits the size of files this process may write, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    sighandler_t previous_;
};

}  // namespace

TEST(AtomicSave, ReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    const auto target = dir.Path() / "项目.xsy";
    ASSERT_TRUE(SaveProjectFile(target, ProjectWithPoints(1)).ok);
    std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    const SaveResult r = SaveProjectFile(target, ProjectWithPoints(10));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(std::filesystem::file_size(target), kHeaderSize + kEmptyZoneSize + 10 * kPointSize);
    EXPECT_EQ(Entries(dir), 1u);
    // The replaced file keeps its permissions.
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(AtomicSave, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const auto target = dir.Path() / "deck.xsy";
    ASSERT_TRUE(SaveProjectFile(target, ProjectWithPoints(3)).ok);
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(target, before));

    SaveResult r;
    {
        FileSizeLimit limit(8192);  // the new project needs about 215 kB
        r = SaveProjectFile(target, ProjectWithPoints(1000));
    }
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(target, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(Entries(dir), 1u) << "temporary file left behind";
}

TEST(AtomicSave, ReportsATargetThatCannotBeCreated) {
    TempDir dir;
    const SaveResult missing = SaveProjectFile(dir.Path() / "no-such-dir" / "a.xsy", Project{});
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;

    // A directory in the way of the target: the rename fails, the directory stays.
    std::filesystem::create_directory(dir.Path() / "taken.xsy");
    const SaveResult taken = SaveTickedZonesFile(dir.Path() / "taken.xsy", Project{});
    EXPECT_FALSE(taken.ok);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "taken.xsy"));
    EXPECT_EQ(Entries(dir), 1u);
}

TEST(AtomicSave, RefusesAProjectItCouldNotLoadAgain) {
    TempDir dir;
    const auto target = dir.Path() / "big.xsy";
    ASSERT_TRUE(SaveProjectFile(target, ProjectWithPoints(kMaxPoints)).ok);
    const SaveResult r = SaveProjectFile(target, ProjectWithPoints(kMaxPoints + 1));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("20001 points"), std::string::npos) << r.error;
    Project loaded;
    EXPECT_EQ(LoadProjectFile(target, loaded), LoadStatus::Ok);
    EXPECT_EQ(loaded.zones.at(0).PointCount(), kMaxPoints);
}

TEST(FileUtil, ReadWholeFileRefusesWhatIsNotARegularFile) {
    TempDir dir;
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(dir.Path(), bytes, &error));
    EXPECT_EQ(error, std::strerror(EISDIR));
    EXPECT_FALSE(ReadWholeFile(dir.Path() / "missing", bytes, &error));
    EXPECT_EQ(error, std::strerror(ENOENT));
}

TEST(FileUtil, TempDirectoryFollowsTmpdirWithTrailingSeparator) {
    TempDir dir;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", dir.Path().c_str(), 1);
    EXPECT_EQ(TempDirectory(), dir.Path().string() + "/");
    if (old) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}
