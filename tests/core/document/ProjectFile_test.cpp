#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "TempDir.h"
#include "XsyBuilder.h"
#include "assessment/CriteriaTable.h"
#include "document/ProjectFile.h"
#include "text/GbkText.h"

using namespace corvane;

namespace {

xsytest::Criteria BuilderCriteria(const CorrosionCriteria& c) {
    xsytest::Criteria out;
    out.levelCount = c.levelCount;
    for (int i = 0; i < 10; ++i)
        out.threshold[i] = c.threshold[static_cast<std::size_t>(i)];
    for (int i = 0; i < 11; ++i) {
        out.probability[i] = c.probability[static_cast<std::size_t>(i)];
        out.text[i] = std::string(c.text[static_cast<std::size_t>(i)].Gbk());
    }
    return out;
}

xsytest::Header DefaultHeader(int zoneCount) {
    xsytest::Header h;
    h.zoneCount = zoneCount;
    h.criteria[0] = BuilderCriteria(CorrosionCriteria::PotentialDefaults());
    h.criteria[1] = BuilderCriteria(CorrosionCriteria::GradientDefaults());
    return h;
}

std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t off) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | b[off + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(u);
}

// A project that sets every stored field to something other than its default.
Project RichProject() {
    Project p;
    p.header.member.memberName.SetUtf8("滨江大桥3#桥面板");
    p.header.member.memberDesc.SetUtf8("C40 保护层35mm");
    p.header.member.testYear = 2026;
    p.header.member.testMonth = 12;
    p.header.member.testDay = 1;
    p.header.criteria[0].levelCount = 3;
    p.header.criteria[0].threshold[2] = 100;
    p.header.criteria[0].probability[3] = 1;
    p.header.criteria[0].text[3].SetUtf8("基本无锈蚀");
    p.header.displayScale = {8, 16, 24, 32, 40, 48};

    ZoneRecord a;
    a.testType = 1;
    a.zoneName.SetUtf8("A区");
    a.zoneDesc.SetUtf8("跨中");
    a.ticked = 1;
    a.spacingX = 25;
    a.spacingY = 30;
    a.rangeHigh = 250;
    a.rangeLow = 50;
    a.temperature = -5;
    a.schemeData = 1;
    a.schemeContour = 2;
    a.contourLevels = {-350.5f, -200.25f};
    a.schemeZone = 3;
    a.segments = {-400.0f, -300.0f, -200.0f};
    a.modeZone = 1;
    a.schemeSimulated = 4;
    a.modeSimulated = 1;
    a.points = {{0, 0, -120}, {25, 0, 180}, {50, 30, -260}};
    a.grid1.cols = 3;
    a.grid1.rows = 2;
    a.grid1.aux1 = 180.0f;
    a.grid1.aux2 = -260.0f;
    a.grid1.data = {1.5f, std::numeric_limits<float>::quiet_NaN(), -3.0f, 4.0f, 5.0f, 6.0f};
    a.grid2.cols = 1;
    a.grid2.rows = 1;
    a.grid2.data = {42.0f};

    ZoneRecord empty;  // no points, levels, segments or rasters
    p.zones = {a, empty};
    return p;
}

void ExpectSameStoredFields(const Project& a, const Project& b) {
    EXPECT_EQ(a.header, b.header);
    ASSERT_EQ(a.ZoneCount(), b.ZoneCount());
    for (std::size_t i = 0; i < a.zones.size(); ++i) {
        const ZoneRecord& x = a.zones[i];
        const ZoneRecord& y = b.zones[i];
        SCOPED_TRACE("zone " + std::to_string(i));
        EXPECT_EQ(x.testType, y.testType);
        EXPECT_EQ(x.zoneName, y.zoneName);
        EXPECT_EQ(x.zoneDesc, y.zoneDesc);
        EXPECT_EQ(x.ticked & 0xFF, y.ticked);
        EXPECT_EQ(std::tie(x.spacingX, x.spacingY, x.rangeHigh, x.rangeLow, x.temperature),
                  std::tie(y.spacingX, y.spacingY, y.rangeHigh, y.rangeLow, y.temperature));
        EXPECT_EQ(std::tie(x.schemeData, x.schemeContour, x.schemeZone, x.schemeSimulated),
                  std::tie(y.schemeData, y.schemeContour, y.schemeZone, y.schemeSimulated));
        EXPECT_EQ(x.modeZone, y.modeZone);
        EXPECT_EQ(x.modeSimulated, y.modeSimulated);
        EXPECT_EQ(x.points, y.points);
        EXPECT_EQ(x.contourLevels, y.contourLevels);
        EXPECT_EQ(x.segments, y.segments);
        EXPECT_EQ(x.grid1, y.grid1);
        EXPECT_EQ(x.grid2, y.grid2);
    }
}

}  // namespace

TEST(ProjectFile, EmptyProjectIsTheHeaderAloneAtItsOffsets) {
    const Project p;
    const auto bytes = StoreProject(p);
    ASSERT_EQ(bytes.size(), kHeaderSize);

    xsytest::Bytes expected;
    xsytest::AppendHeader(expected, DefaultHeader(0));
    EXPECT_EQ(bytes, expected.data);

    EXPECT_EQ(std::memcmp(bytes.data(), "HVRL.XS.\0\0\0\0\0\0\0", 15), 0);
    EXPECT_EQ(bytes[15] | bytes[16] << 8, 1);
    EXPECT_EQ(I32At(bytes, 17), 0);
    EXPECT_EQ(I32At(bytes, 85), 2007);
    EXPECT_EQ(I32At(bytes, 97), 2);     // potential criteria: levelCount
    EXPECT_EQ(I32At(bytes, 101), 350);  // ... first threshold
    EXPECT_EQ(I32At(bytes, 1285), 2);   // gradient criteria
    EXPECT_EQ(I32At(bytes, 1289), 200);
    EXPECT_EQ(I32At(bytes, 2473), 16);  // display scale 0
    EXPECT_EQ(I32At(bytes, 2493), 16);  // display scale 5

    Project loaded;
    loaded.currentZone = 3;
    EXPECT_EQ(LoadProject(bytes, loaded), LoadStatus::Ok);
    EXPECT_EQ(loaded.ZoneCount(), 0);
    EXPECT_EQ(loaded.currentZone, -1);
}

TEST(ProjectFile, WriterFollowsTheLayoutByteForByte) {
    Project p = RichProject();
    p.zones[0].ticked = 0x101;  // only the low byte is stored
    const auto bytes = StoreProject(p);

    xsytest::Header h = DefaultHeader(2);
    h.memberName = Utf8ToGbk("滨江大桥3#桥面板");
    h.memberDesc = Utf8ToGbk("C40 保护层35mm");
    h.year = 2026;
    h.month = 12;
    h.day = 1;
    h.criteria[0] = BuilderCriteria(p.header.criteria[0]);
    std::int32_t scales[6] = {8, 16, 24, 32, 40, 48};
    std::memcpy(h.displayScale, scales, sizeof scales);

    xsytest::Zone a;
    a.testType = 1;
    a.name = Utf8ToGbk("A区");
    a.desc = Utf8ToGbk("跨中");
    a.tick = 1;
    a.spacingX = 25;
    a.spacingY = 30;
    a.rangeHigh = 250;
    a.rangeLow = 50;
    a.temperature = -5;
    a.schemeData = 1;
    a.schemeContour = 2;
    a.levels = {-350.5f, -200.25f};
    a.schemeZone = 3;
    a.segments = {-400.0f, -300.0f, -200.0f};
    a.modeZone = 1;
    a.schemeSimulated = 4;
    a.modeSimulated = 1;
    a.points = {{0, 0, -120}, {25, 0, 180}, {50, 30, -260}};
    a.grid1 = {3, 2, 180.0f, -260.0f, p.zones[0].grid1.data};
    a.grid2 = {1, 1, 0.0f, 0.0f, {42.0f}};

    xsytest::Bytes expected;
    xsytest::AppendHeader(expected, h);
    xsytest::AppendZone(expected, a);
    const std::size_t emptyZoneStart = expected.Size();
    xsytest::AppendZone(expected, xsytest::Zone{});
    EXPECT_EQ(expected.Size() - emptyZoneStart, kEmptyZoneSize);
    EXPECT_EQ(emptyZoneStart - kHeaderSize,
              kEmptyZoneSize + 4 * (2 + 3) + 3 * kPointSize + 4 * (6 + 1));
    EXPECT_EQ(bytes, expected.data);
}

TEST(ProjectFile, RoundTripKeepsEveryStoredField) {
    const Project original = RichProject();
    const auto bytes = StoreProject(original);
    Project loaded;
    ASSERT_EQ(LoadProject(bytes, loaded), LoadStatus::Ok);
    ExpectSameStoredFields(original, loaded);
    EXPECT_EQ(loaded.currentZone, 0);
    EXPECT_EQ(loaded.tickedZoneCount, 1);
    // Statistics are derived while reading.
    EXPECT_EQ(loaded.zones[0].stats.maxPotential, 180);
    EXPECT_EQ(loaded.zones[0].stats.minPotential, -260);
    EXPECT_EQ(loaded.zones[0].stats.meanPotential, -66);  // -200 / 3 truncated
    EXPECT_EQ(StoreProject(loaded), bytes);
}

TEST(ProjectFile, ReadsAFileFromAnotherWriter) {
    // Junk in every reserved block, in the ignored magic bytes and after the
    // terminators of text fields; a negative level count with no values; a
    // raster head with a zero size and nonzero aux words; extra bytes at the end.
    xsytest::Header h = DefaultHeader(2);
    h.magicTail = "\x01\x02\x03\x04\x05\x06";
    h.memberName = Utf8ToGbk("T梁") + std::string("\0garbage", 8);
    h.reservedFill = 0xEE;
    h.criteria[1].levelCount = 1;
    h.criteria[1].threshold[0] = 180;

    xsytest::Zone z1;
    z1.name = Utf8ToGbk("1号");
    z1.tick = 0xFF;
    z1.reservedFill = 0xAB;
    z1.points = {{0, 0, -200}, {20, 0, -201}, {40, 0, -350}, {60, 0, -351}, {80, 0, 120}};
    z1.levelCount = -3;
    z1.grid1 = {0, 7, 1.0f, 2.0f, {}};
    xsytest::Zone z2;
    z2.testType = 7;  // any nonzero type is the gradient test
    z2.points = {{0, 0, 150}, {0, 20, 151}, {0, 40, 200}, {0, 60, 201}, {0, 80, -150}};
    z2.segments = {1.0f};
    z2.grid2 = {2, 1, 9.0f, -9.0f, {7.0f, 8.0f}};

    xsytest::Bytes file;
    xsytest::AppendHeader(file, h);
    xsytest::AppendZone(file, z1);
    xsytest::AppendZone(file, z2);
    file.Fill(13, 0x55);

    Project p;
    ASSERT_EQ(LoadProject(file.data, p), LoadStatus::Ok);
    EXPECT_EQ(p.header.member.memberName.Utf8(), "T梁");
    EXPECT_EQ(p.header.criteria[1].levelCount, 1);
    EXPECT_EQ(p.header.criteria[1].threshold[0], 180);
    ASSERT_EQ(p.ZoneCount(), 2);
    const ZoneRecord& a = p.zones[0];
    EXPECT_EQ(a.zoneName.Utf8(), "1号");
    EXPECT_EQ(a.ticked, 0xFF);
    EXPECT_TRUE(a.contourLevels.empty());
    EXPECT_TRUE(a.grid1.Empty());
    EXPECT_EQ(a.PointCount(), 5);
    EXPECT_EQ(a.stats.classCount[2], 2);  // -200 and +120
    EXPECT_EQ(a.stats.classCount[1], 2);  // -201 and -350
    EXPECT_EQ(a.stats.classCount[0], 1);
    EXPECT_EQ(a.stats.meanPotential, -196);  // -982 / 5 = -196.4
    const ZoneRecord& b = p.zones[1];
    EXPECT_EQ(b.testType, 7);
    EXPECT_EQ(b.segments, std::vector<float>{1.0f});
    EXPECT_EQ(b.grid2.data, (std::vector<float>{7.0f, 8.0f}));
    EXPECT_EQ(b.grid2.aux2, -9.0f);
    // Judged on the file's own one-level gradient scale: beyond 180 or not.
    EXPECT_EQ(b.stats.classes, 2);
    EXPECT_EQ(b.stats.classCount[1], 3);  // 150, 151, -150
    EXPECT_EQ(b.stats.classCount[0], 2);  // 200, 201
    EXPECT_EQ(p.tickedZoneCount, 1);

    // Written back, the reserved junk is gone and the rest is the same.
    Project again;
    ASSERT_EQ(LoadProject(StoreProject(p), again), LoadStatus::Ok);
    ExpectSameStoredFields(p, again);
}

TEST(ProjectFile, WrongMagicOrVersionChangesNothing) {
    const auto good = StoreProject(RichProject());
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    const Case cases[] = {
        {"magic letter", 0, 'h'},
        {"magic terminator", 8, 'X'},
        {"version 2", 15, 2},
        {"version 0", 15, 0},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        bytes[c.offset] = c.value;
        Project p = RichProject();
        p.currentZone = 1;
        EXPECT_EQ(LoadProject(bytes, p), LoadStatus::NotProjectFile) << c.what;
        EXPECT_EQ(p.ZoneCount(), 2) << c.what;
        EXPECT_EQ(p.currentZone, 1) << c.what;
    }
    // The six bytes after the magic's terminator are not looked at.
    auto bytes = good;
    std::memset(bytes.data() + 9, 0x7F, 6);
    Project p;
    EXPECT_EQ(LoadProject(bytes, p), LoadStatus::Ok);
    // Not a project at all, even when too short to hold a header.
    const std::uint8_t text[] = {'P', 'K', 3, 4};
    EXPECT_EQ(LoadProject(text, p), LoadStatus::NotProjectFile);
}

TEST(ProjectFile, SelectSaveWritesTheTickedZonesInOrder) {
    Project p;
    for (int i = 0; i < 5; ++i) {
        ZoneRecord z;
        z.zoneName.SetUtf8("Z" + std::to_string(i));
        z.points = {{i, i, -100 * i}};
        z.ticked = (i == 1 || i == 3) ? 1 : 0;
        p.zones.push_back(z);
    }
    const auto bytes = StoreTickedZones(p);
    EXPECT_EQ(I32At(bytes, 17), 2);
    Project loaded;
    ASSERT_EQ(LoadProject(bytes, loaded), LoadStatus::Ok);
    ASSERT_EQ(loaded.ZoneCount(), 2);
    EXPECT_EQ(loaded.zones[0].zoneName.Utf8(), "Z1");
    EXPECT_EQ(loaded.zones[1].zoneName.Utf8(), "Z3");
    EXPECT_EQ(loaded.zones[1].points[0].potential, -300);
}

// The reader's limit applies to what a save writes: a select-save of a small
// zone goes through beside a zone too large to be stored, which a full save
// and a select-save that includes it refuse.
TEST(ProjectFile, SelectSaveChecksOnlyTheZonesItWrites) {
    corvane::testing::TempDir dir;
    Project p;
    ZoneRecord small;
    small.points = {{0, 0, -100}};
    small.ticked = 1;
    ZoneRecord huge;
    huge.points.assign(static_cast<std::size_t>(kMaxPoints) + 1, PointRecord{0, 0, -200});
    p.zones = {small, huge};

    const SaveResult selected = SaveTickedZonesFile(dir.File("selected.xsy"), p);
    ASSERT_TRUE(selected.ok) << selected.error;
    Project loaded;
    ASSERT_EQ(LoadProjectFile(dir.File("selected.xsy"), loaded), LoadStatus::Ok);
    ASSERT_EQ(loaded.ZoneCount(), 1);
    EXPECT_EQ(loaded.zones[0].points, small.points);

    EXPECT_FALSE(SaveProjectFile(dir.File("all.xsy"), p).ok);
    p.zones[1].ticked = 1;
    const SaveResult both = SaveTickedZonesFile(dir.File("both.xsy"), p);
    EXPECT_FALSE(both.ok);
    EXPECT_NE(both.error.find("zone 2"), std::string::npos) << both.error;
}

TEST(ProjectFile, ElectrodeLivesInTheHeadersReservedBlock) {
    // Copper/copper-sulphate leaves the block all zeros: the file is the one
    // built field by field without any electrode.
    Project p = RichProject();
    const auto plain = StoreProject(p);
    for (std::size_t i = 2497; i < kHeaderSize; ++i)
        ASSERT_EQ(plain[i], 0) << i;

    for (ReferenceElectrode e : {ReferenceElectrode::SilverChloride, ReferenceElectrode::Calomel}) {
        p.header.electrode = e;
        const auto bytes = StoreProject(p);
        ASSERT_EQ(bytes.size(), plain.size());
        // Only the reserved block differs: a reader that skips it reads the same project.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i < 2497 || i >= kHeaderSize) {
                ASSERT_EQ(bytes[i], plain[i]) << i;
            }
        }
        Project loaded;
        ASSERT_EQ(LoadProject(bytes, loaded), LoadStatus::Ok);
        EXPECT_EQ(loaded.header.electrode, e);
        EXPECT_EQ(StoreProject(loaded), bytes);
    }

    // A block with stray bytes or an unknown code reads as copper/copper-sulphate.
    auto bytes = StoreProject(p);
    bytes[2497 + 8] = 7;
    Project loaded;
    ASSERT_EQ(LoadProject(bytes, loaded), LoadStatus::Ok);
    EXPECT_EQ(loaded.header.electrode, ReferenceElectrode::CopperSulphate);
    bytes[2497] = 'X';
    bytes[2497 + 8] = 2;
    ASSERT_EQ(LoadProject(bytes, loaded), LoadStatus::Ok);
    EXPECT_EQ(loaded.header.electrode, ReferenceElectrode::CopperSulphate);
}

TEST(ProjectFile, EditedCriteriaRoundTripByteForByte) {
    const auto original = StoreProject(RichProject());
    Project p;
    ASSERT_EQ(LoadProject(original, p), LoadStatus::Ok);
    // Written back through the editor's table unchanged: the same bytes.
    for (CorrosionCriteria& c : p.header.criteria)
        StoreCriteriaTable(TableOf(c), c);
    EXPECT_EQ(StoreProject(p), original);

    // Edited: saved, loaded and saved again gives the same bytes, and the
    // loaded project judges with the edited scale.
    StoreCriteriaTable(PresetPotentialTable(CriteriaPreset::AstmC876), p.header.criteria[0]);
    StoreCriteriaTable({{250, 120}, {85, 40, 15}, {"高", "中", "低"}}, p.header.criteria[1]);
    p.header.electrode = ReferenceElectrode::Calomel;
    const auto edited = StoreProject(p);
    EXPECT_NE(edited, original);
    Project again;
    ASSERT_EQ(LoadProject(edited, again), LoadStatus::Ok);
    EXPECT_EQ(again.header, p.header);
    EXPECT_EQ(StoreProject(again), edited);
    EXPECT_EQ(TableOf(again.header.criteria[0]), PresetPotentialTable(CriteriaPreset::AstmC876));
    // Zone A is a gradient zone of -120, 180 and -260 mV: one in each class
    // of the edited 250 / 120 scale (120 itself lies within).
    const ZoneStats& s = again.zones[0].stats;
    EXPECT_EQ(s.classes, 3);
    EXPECT_EQ(std::vector<int>(s.classCount.begin(), s.classCount.begin() + 3),
              (std::vector<int>{1, 1, 1}));
}
