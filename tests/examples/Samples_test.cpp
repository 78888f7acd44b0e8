#include <gtest/gtest.h>

#include <filesystem>

#include "SampleProjects.h"
#include "document/ProjectFile.h"
#include "platform/FileUtil.h"

using namespace corvane;

namespace {
// Chinese characters take three bytes in UTF-8, with a lead byte of 0xE0 or more.
bool HasChinese(const std::string& utf8) {
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0xE0)
            return true;
    }
    return false;
}
}  // namespace

// The checked-in sample files are exactly what the generator writes, so that
// a change to the generator or the writer cannot go unnoticed.
TEST(Samples, CheckedInFilesMatchTheGenerator) {
    for (const auto& sample : samples::MakeSampleProjects()) {
        std::vector<std::uint8_t> onDisk;
        ASSERT_TRUE(
            ReadWholeFile(std::filesystem::path(CORVANE_EXAMPLES_DIR) / sample.fileName, onDisk))
            << sample.fileName << " is missing: run corvane-make-samples";
        EXPECT_TRUE(onDisk == StoreProject(sample.project))
            << sample.fileName << " differs from the generator: run corvane-make-samples";
    }
}

TEST(Samples, BridgeDeckCoversWhatTheChartsAndReportsNeed) {
    Project p;
    ASSERT_EQ(LoadProjectFile(std::filesystem::path(CORVANE_EXAMPLES_DIR) / "bridge-deck.xsy", p),
              LoadStatus::Ok);
    EXPECT_TRUE(HasChinese(p.header.member.memberName.Utf8()));
    bool has20x15 = false, has40x30 = false, hasGradient = false, hasEmpty = false;
    bool hasTicked = false, hasUnticked = false, hasHotSpot = false;
    for (const ZoneRecord& z : p.zones) {
        const int n = z.PointCount();
        has20x15 |= z.IsPotentialTest() && n == 20 * 15 && z.spacingX == 20;
        has40x30 |= z.IsPotentialTest() && n == 40 * 30 && z.spacingX == 20;
        hasGradient |= !z.IsPotentialTest() && n > 0;
        hasEmpty |= n == 0;
        hasTicked |= z.ticked != 0;
        hasUnticked |= z.ticked == 0;
        hasHotSpot |= z.IsPotentialTest() && z.stats.classCount[0] > 0 && z.stats.classCount[2] > 0;
        EXPECT_TRUE(HasChinese(z.zoneName.Utf8())) << z.zoneName.Utf8();
    }
    EXPECT_TRUE(has20x15 && has40x30 && hasGradient && hasEmpty && hasTicked && hasUnticked &&
                hasHotSpot);
}
