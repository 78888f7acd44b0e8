#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "FileSizeLimit.h"
#include "TempDir.h"
#include "document/ProjectFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileUtil.h"

using namespace corvane;

namespace {

using corvane::testing::FileSizeLimit;
using corvane::testing::TempDir;

std::size_t Entries(const TempDir& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                                  std::filesystem::directory_iterator()));
}

constexpr AtomicFile::Temporary kTemporaries[] = {AtomicFile::Temporary::Unnamed,
                                                  AtomicFile::Temporary::Named};

Project ProjectWithPoints(int n) {
    Project p;
    ZoneRecord z;
    for (int i = 0; i < n; ++i)
        z.points.push_back({i, i, -i});
    p.zones.push_back(z);
    return p;
}

SaveResult SaveWith(AtomicFile::Temporary temporary, const std::filesystem::path& target,
                    const Project& project) {
    AtomicFile file(target, temporary);
    const std::vector<std::uint8_t> image = StoreProject(project);
    if (!file.Write(image.data(), image.size()) || !file.Commit()) {
        return {false, file.Error()};
    }
    return {true, {}};
}

}  // namespace

TEST(AtomicSave, ReplacesTheFileAndLeavesNoTemporary) {
    for (const AtomicFile::Temporary temporary : kTemporaries) {
        TempDir dir;
        const auto target = dir.Path() / "项目.xsy";
        ASSERT_TRUE(SaveWith(temporary, target, ProjectWithPoints(1)).ok);
        std::filesystem::permissions(target, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_write |
                                                 std::filesystem::perms::group_read);
        const SaveResult r = SaveWith(temporary, target, ProjectWithPoints(10));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(std::filesystem::file_size(target),
                  kHeaderSize + kEmptyZoneSize + 10 * kPointSize);
        EXPECT_EQ(Entries(dir), 1u);
        // The replaced file keeps its permissions.
        EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                      std::filesystem::perms::group_read);
    }
}

TEST(AtomicSave, AFailedWriteKeepsTheOldFile) {
    for (const AtomicFile::Temporary temporary : kTemporaries) {
        TempDir dir;
        const auto target = dir.Path() / "deck.xsy";
        ASSERT_TRUE(SaveWith(temporary, target, ProjectWithPoints(3)).ok);
        std::vector<std::uint8_t> before;
        ASSERT_TRUE(ReadWholeFile(target, before));

        SaveResult r;
        {
            FileSizeLimit limit(8192);  // the new project needs about 215 kB
            r = SaveWith(temporary, target, ProjectWithPoints(1000));
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, std::strerror(EFBIG));
        std::vector<std::uint8_t> after;
        ASSERT_TRUE(ReadWholeFile(target, after));
        EXPECT_EQ(after, before);
        EXPECT_EQ(Entries(dir), 1u) << "temporary file left behind";
    }
}

TEST(AtomicSave, AKillAtAnyMomentLeavesTheOldOrTheNewProjectAndNoPartialFile) {
    TempDir dir;
    const auto target = dir.Path() / "deck.xsy";
    const Project projects[] = {ProjectWithPoints(3000), ProjectWithPoints(3001)};
    const std::vector<std::uint8_t> images[] = {StoreProject(projects[0]),
                                                StoreProject(projects[1])};
    ASSERT_TRUE(SaveProjectFile(target, projects[0]).ok);
    auto isImage = [&](const std::filesystem::path& path) {
        std::vector<std::uint8_t> bytes;
        Project loaded;
        return ReadWholeFile(path, bytes) && (bytes == images[0] || bytes == images[1]) &&
               LoadProject(bytes, loaded) == LoadStatus::Ok;
    };
    // Replacing a file takes a second name for the finished copy for the
    // instant between linking it and renaming it over the target (about
    // 0.2 % of a save here): a kill just then leaves that copy, complete,
    // under its temporary name. A temporary named for the whole save was
    // left by a third of all kills.
    int leftCopies = 0;
    std::mt19937 random(20261212);
    for (int trial = 0; trial < 100; ++trial) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (int i = 1;; ++i) {
                SaveProjectFile(target, projects[i % 2]);
            }
        }
        // One save of these 640 kB takes a few milliseconds: the kills land
        // in every part of it.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        ::kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(isImage(target)) << "trial " << trial;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            if (entry.path() == target) {
                continue;
            }
            const std::string name = entry.path().filename().string();
            ASSERT_EQ(name.size(), std::string("deck.xsy.tmp-XXXXXX").size()) << name;
            ASSERT_EQ(name.rfind("deck.xsy.tmp-", 0), 0u) << name;
            ASSERT_TRUE(isImage(entry.path())) << "a partial file was left: " << name;
            ++leftCopies;
            std::filesystem::remove(entry.path());
        }
    }
    EXPECT_LE(leftCopies, 5);
}

TEST(AtomicSave, NamedTemporariesLeftByKilledSavesAreRemovedAfterAMinute) {
    TempDir dir;
    const auto target = dir.Path() / "deck.xsy";
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    const struct {
        const char* name;
        bool old;
        bool stays;
    } files[] = {
        {"deck.xsy.tmp-Ab3xYz", true, false},
        {"deck.xsy.tmp-Qw9Rt2", false, true},  // may belong to a save still running
        {"other.xsy.tmp-Ab3xYz", true, true},  // another target's
        {"deck.xsy.tmp-Ab3xYz7", true, true},  // not a name of ours
        {"deck.xsy.tmp-", true, true},
    };
    for (const auto& f : files) {
        std::ofstream(dir.Path() / f.name) << "partial";
        if (f.old) {
            std::filesystem::last_write_time(dir.Path() / f.name, old);
        }
    }
    ASSERT_TRUE(SaveWith(AtomicFile::Temporary::Named, target, ProjectWithPoints(2)).ok);
    for (const auto& f : files) {
        EXPECT_EQ(std::filesystem::exists(dir.Path() / f.name), f.stays) << f.name;
    }
    EXPECT_EQ(Entries(dir), 5u);
}

TEST(AtomicSave, OnlyARegularFileIsReplaced) {
    TempDir dir;
    const SaveResult missing = SaveProjectFile(dir.Path() / "no-such-dir" / "a.xsy", Project{});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, std::strerror(ENOENT));

    // A directory or a pipe in the way of the target stays as it is.
    const auto folder = dir.Path() / "taken.xsy";
    const auto pipe = dir.Path() / "pipe.xsy";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& target : {folder, pipe}) {
        const SaveResult r = SaveTickedZonesFile(target, Project{});
        EXPECT_FALSE(r.ok) << target;
        EXPECT_EQ(r.error, kNotRegularFileText) << target;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(Entries(dir), 2u);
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

TEST(FileUtil, ReadWholeFileRefusesWhatIsNotARegularFileWithoutWaiting) {
    TempDir dir;
    // A pipe that nobody writes to would block an ordinary open for ever.
    const auto pipe = dir.Path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::filesystem::path& path :
         {dir.Path(), pipe, std::filesystem::path("/dev/zero")}) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ReadWholeFile(path, bytes, &error)) << path;
        EXPECT_EQ(error, kNotRegularFileText) << path;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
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
