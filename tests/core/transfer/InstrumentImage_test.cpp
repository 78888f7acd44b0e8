#include "transfer/InstrumentImage.h"

#include <gtest/gtest.h>

#include "TransferTestProjects.h"
#include "transfer/TransferImport.h"

namespace corvane {
namespace {

TEST(InstrumentImage, ImportOfTheImageGivesBackTheProjectsZones) {
    const Project source = testing::TransferableProject();
    InstrumentImage image;
    ASSERT_TRUE(InstrumentImage::FromProject(source, image));

    const std::vector<std::uint8_t> bytes = image.FileBytes();
    ASSERT_EQ(bytes.size(), 16u + 16u * 4 + 6u * (35 + 12 + 0 + 6));
    EXPECT_EQ(bytes[0], 'Q');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[6] * 256 + bytes[7], static_cast<int>(bytes.size()));
    EXPECT_EQ(image.SerialFrame(), bytes);

    Project imported;
    ASSERT_EQ(ImportTransferData(bytes, imported), ImportStatus::Ok);
    testing::ExpectSameTransferredZones(source, imported);
    // Beyond the limit the value is cut, not wrapped.
    EXPECT_EQ(imported.zones[3].points.back().potential, -1999);
}

TEST(InstrumentImage, MemoryPutsThePointDataAtBlock252) {
    Project source;
    source.zones.push_back(testing::GridZone("0001", 1, 10, 10, 20, 2, 1, -300));
    InstrumentImage image;
    ASSERT_TRUE(InstrumentImage::FromProject(source, image));
    const std::vector<std::uint8_t> memory = image.Memory();
    ASSERT_EQ(memory.size(), 252u * 64u + 12u);
    EXPECT_EQ(memory[5], 1);        // zone count, low byte
    EXPECT_EQ(memory[16 + 4], 1);   // gradient test
    EXPECT_EQ(memory[16 + 12], 2);  // point count, low byte
    EXPECT_EQ(memory[32], 0);       // nothing after the one entry
    // First point (0, 0, -300) of a gradient zone is stored negated: +300.
    const std::size_t data = 252 * 64;
    EXPECT_EQ(memory[data + 4], 300 >> 8);
    EXPECT_EQ(memory[data + 5], 300 & 0xFF);
    // Second point: x index 1, value -289 stored as +289.
    EXPECT_EQ(memory[data + 7], 1);
    EXPECT_EQ(memory[data + 10] * 256 + memory[data + 11], 289);
}

TEST(InstrumentImage, ZoneNumbersComeFromTheLeadingBase36Characters) {
    const struct {
        const char* name;
        std::array<std::uint8_t, 4> digits;
    } cases[] = {
        {"0A1Z", {0, 10, 1, 35}}, {"za9b", {35, 10, 9, 11}}, {"7", {0, 0, 0, 7}},
        {"A1区", {0, 0, 10, 1}},  {"测区1", {0, 0, 0, 0}},   {"12345", {1, 2, 3, 4}},
        {"", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZoneNumberDigits(c.name), c.digits) << c.name;
    }
}

TEST(InstrumentImage, RefusesWhatTheInstrumentCannotHold) {
    Project tooMany;
    tooMany.zones.resize(1009);
    InstrumentImage image;
    std::string why;
    EXPECT_FALSE(InstrumentImage::FromProject(tooMany, image, &why));
    EXPECT_FALSE(why.empty());
    tooMany.zones.resize(1008);
    EXPECT_TRUE(InstrumentImage::FromProject(tooMany, image));

    Project big;
    big.zones.push_back(testing::GridZone("0001", 0, 1, 1, 20, 256, 256, -100));
    EXPECT_FALSE(InstrumentImage::FromProject(big, image));
    big.zones[0].points.resize(65535);
    ASSERT_TRUE(InstrumentImage::FromProject(big, image));
    EXPECT_TRUE(image.SerialFrame().empty());  // longer than a frame can announce
}

}  // namespace
}  // namespace corvane
