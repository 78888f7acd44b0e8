#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "document/ProjectFile.h"
#include "platform/FileUtil.h"

using namespace corvane;

namespace {

class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("corvane-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                                      std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path path_;
};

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
    const auto target = dir.path() / "项目.xsy";
    ASSERT_TRUE(SaveProjectFile(target, ProjectWithPoints(1)).ok);
    std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    const SaveResult r = SaveProjectFile(target, ProjectWithPoints(10));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(std::filesystem::file_size(target), kHeaderSize + kEmptyZoneSize + 10 * kPointSize);
    EXPECT_EQ(dir.Entries(), 1u);
    // The replaced file keeps its permissions.
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(AtomicSave, AFailedWriteKeepsTheOldFile) {
    TempDir dir;
    const auto target = dir.path() / "deck.xsy";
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
    EXPECT_EQ(dir.Entries(), 1u) << "temporary file left behind";
}

TEST(AtomicSave, ReportsATargetThatCannotBeCreated) {
    TempDir dir;
    const SaveResult missing = SaveProjectFile(dir.path() / "no-such-dir" / "a.xsy", Project{});
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;

    // A directory in the way of the target: the rename fails, the directory stays.
    std::filesystem::create_directory(dir.path() / "taken.xsy");
    const SaveResult taken = SaveTickedZonesFile(dir.path() / "taken.xsy", Project{});
    EXPECT_FALSE(taken.ok);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken.xsy"));
    EXPECT_EQ(dir.Entries(), 1u);
}

TEST(AtomicSave, RefusesAProjectItCouldNotLoadAgain) {
    TempDir dir;
    const auto target = dir.path() / "big.xsy";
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
    EXPECT_FALSE(ReadWholeFile(dir.path(), bytes, &error));
    EXPECT_EQ(error, std::strerror(EISDIR));
    EXPECT_FALSE(ReadWholeFile(dir.path() / "missing", bytes, &error));
    EXPECT_EQ(error, std::strerror(ENOENT));
}

TEST(FileUtil, TempDirectoryFollowsTmpdirWithTrailingSeparator) {
    TempDir dir;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    EXPECT_EQ(TempDirectory(), dir.path().string() + "/");
    if (old) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}
