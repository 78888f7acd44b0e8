#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "document/ProjectFile.h"
#include "transfer/InstrumentImage.h"
#include "transfer/TransferImport.h"

namespace corvane {
namespace {

std::string ZoneNumber(const ZoneRecord& z) {
    std::string number;
    for (std::uint8_t d : ZoneNumberDigits(z.zoneName.Utf8())) {
        number.push_back(ZoneNumberChar(d));
    }
    return number;
}

// The shipped .tem samples are what the instrument would send for the
// shipped projects; a sample that drifts from its project fails here.
TEST(TransferSamples, EachSampleImportsAsItsProject) {
    for (const char* name : {"bridge-deck", "small-beam"}) {
        const std::string dir = CORVANE_EXAMPLES_DIR;
        Project source;
        ASSERT_EQ(LoadProjectFile(dir + "/" + name + ".xsy", source), LoadStatus::Ok) << name;
        Project imported;
        ASSERT_EQ(ImportTransferFile(dir + "/" + name + ".tem", imported), ImportStatus::Ok)
            << name;
        ASSERT_EQ(imported.ZoneCount(), source.ZoneCount()) << name;
        for (int k = 0; k < source.ZoneCount(); ++k) {
            const ZoneRecord& s = source.zones[static_cast<std::size_t>(k)];
            const ZoneRecord& i = imported.zones[static_cast<std::size_t>(k)];
            EXPECT_EQ(i.zoneName.Utf8(), ZoneNumber(s)) << name << " " << k;
            EXPECT_EQ(i.testType, s.testType);
            EXPECT_EQ(i.spacingX, s.spacingX);
            EXPECT_EQ(i.spacingY, s.spacingY);
            EXPECT_EQ(i.temperature, s.temperature);
            ASSERT_EQ(i.PointCount(), s.PointCount());
            for (int n = 0; n < s.PointCount(); ++n) {
                const PointRecord& sp = s.points[static_cast<std::size_t>(n)];
                const PointRecord& ip = i.points[static_cast<std::size_t>(n)];
                EXPECT_EQ(ip.x, sp.x - sp.x % s.spacingX);
                EXPECT_EQ(ip.y, sp.y - sp.y % s.spacingY);
                EXPECT_EQ(ip.potential, std::clamp(sp.potential, -1999, 1999));
            }
            EXPECT_EQ(i.stats.meanPotential, s.stats.meanPotential);
        }
    }
}

}  // namespace
}  // namespace corvane
