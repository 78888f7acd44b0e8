// The reader against damaged and hostile files: no crash, no read past the
// end, no allocation the file cannot back, and always the read-error result.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "HostileXsyCases.h"
#include "document/ProjectFile.h"
#include "platform/FileUtil.h"

using namespace corvane;

// The replacement pair below is consistent (malloc/free); GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<std::size_t> gLargestAllocation{0};
std::atomic<bool> gTracking{false};
}  // namespace

// Records the largest single allocation while tracking is on.
void* operator new(std::size_t size) {
    if (gTracking.load(std::memory_order_relaxed)) {
        std::size_t seen = gLargestAllocation.load();
        while (size > seen && !gLargestAllocation.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct LoadProbe {
    LoadStatus status;
    std::size_t largestAllocation;
};

LoadProbe ProbeLoad(const std::vector<std::uint8_t>& bytes, Project& p) {
    gLargestAllocation = 0;
    gTracking = true;
    const LoadStatus s = LoadProject(bytes, p);
    gTracking = false;
    return {s, gLargestAllocation.load()};
}

LoadStatus ExpectedStatus(const std::string& expected) {
    if (expected == "ok")
        return LoadStatus::Ok;
    if (expected == "notproject")
        return LoadStatus::NotProjectFile;
    return LoadStatus::ReadError;
}

std::vector<std::uint8_t> ReadSample(const char* name) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(std::filesystem::path(CORVANE_EXAMPLES_DIR) / name, bytes));
    return bytes;
}

}  // namespace

TEST(ProjectFileHostile, AbsurdCountsFailBeforeAllocating) {
    for (const auto& c : xsytest::HostileCases()) {
        SCOPED_TRACE(c.name);
        Project p;
        const LoadProbe probe = ProbeLoad(c.bytes, p);
        EXPECT_EQ(probe.status, ExpectedStatus(c.expected));
        // Nothing larger than the file itself (plus a little bookkeeping).
        EXPECT_LE(probe.largestAllocation, c.bytes.size() + 4096);
        if (probe.status == LoadStatus::ReadError) {
            EXPECT_EQ(p.currentZone, -1);
        }
    }
}

TEST(ProjectFileHostile, ZonesReadBeforeTheFaultStay) {
    for (const auto& c : xsytest::HostileCases()) {
        if (c.name != "second-zone-cut-in-points")
            continue;
        Project p;
        ASSERT_EQ(LoadProject(c.bytes, p), LoadStatus::ReadError);
        ASSERT_EQ(p.ZoneCount(), 1);
        EXPECT_EQ(p.zones[0].PointCount(), 3);
        EXPECT_EQ(p.zones[0].stats.minPotential, -400);
        EXPECT_EQ(p.currentZone, -1);
        return;
    }
    FAIL() << "case missing";
}

TEST(ProjectFileHostile, RegressionCorpusLoadsAsNamed) {
    const auto dir = std::filesystem::path(CORVANE_FIXTURES_DIR) / "xsy-corpus";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const std::string expected = name.substr(0, name.find('-'));
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(entry.path(), bytes));
        Project p;
        const LoadProbe probe = ProbeLoad(bytes, p);
        EXPECT_EQ(probe.status, ExpectedStatus(expected)) << name;
        EXPECT_LE(probe.largestAllocation, bytes.size() + 4096) << name;
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(ProjectFileHostile, EveryTruncationOfASampleIsAReadError) {
    const auto small = ReadSample("small-beam.xsy");
    ASSERT_GT(small.size(), kHeaderSize);
    for (std::size_t n = 0; n < small.size(); ++n) {
        Project p;
        const std::vector<std::uint8_t> cut(small.begin(), small.begin() + static_cast<long>(n));
        ASSERT_EQ(LoadProject(cut, p), LoadStatus::ReadError) << "length " << n;
    }
}

TEST(ProjectFileHostile, TruncationsOfTheLargeSampleAreReadErrors) {
    const auto deck = ReadSample("bridge-deck.xsy");
    ASSERT_GT(deck.size(), 100000u);
    // Every length through the header and first zone head, then a stride
    // that lands on every field offset of the 212-byte point records.
    for (std::size_t n = 0; n < deck.size(); n += (n < 4000 ? 1 : 211)) {
        Project p;
        const std::vector<std::uint8_t> cut(deck.begin(), deck.begin() + static_cast<long>(n));
        ASSERT_EQ(LoadProject(cut, p), LoadStatus::ReadError) << "length " << n;
    }
    Project whole;
    EXPECT_EQ(LoadProject(deck, whole), LoadStatus::Ok);
}
