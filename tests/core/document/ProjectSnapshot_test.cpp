#include <gtest/gtest.h>

#include <cmath>

#include "document/ProjectSnapshot.h"

using namespace corvane;

namespace {

Project ThreeZones() {
    Project p;
    for (int i = 0; i < 3; ++i) {
        ZoneRecord z;
        z.points = {{0, 0, -100 * i}};
        p.zones.push_back(z);
    }
    p.currentZone = 2;
    return p;
}

}  // namespace

TEST(ProjectSnapshot, EachScopePutsBackItsPartAndOnlyThat) {
    Project p = ThreeZones();
    const ProjectSnapshot header = ProjectSnapshot::Capture(p, EditScope::Header);
    const ProjectSnapshot zone = ProjectSnapshot::Capture(p, EditScope::Zone, -1);  // current: 2
    const ProjectSnapshot ticks = ProjectSnapshot::Capture(p, EditScope::Ticks);
    EXPECT_EQ(zone.ZoneIndex(), 2);

    p.header.member.testYear = 1999;
    p.header.electrode = ReferenceElectrode::Calomel;
    p.header.displayScale[3] = 40;  // the slider's, not an edit's
    p.zones[2].points.push_back({20, 0, -5});
    p.zones[1].points.clear();
    p.zones[0].ticked = 1;

    header.Restore(p);
    EXPECT_EQ(p.header.member.testYear, 2007);
    EXPECT_EQ(p.header.electrode, ReferenceElectrode::CopperSulphate);
    EXPECT_EQ(p.header.displayScale[3], 40);
    zone.Restore(p);
    EXPECT_EQ(p.zones[2].PointCount(), 1);
    EXPECT_TRUE(p.zones[1].points.empty());  // another zone's change stays
    ticks.Restore(p);
    EXPECT_EQ(p.zones[0].ticked, 0);
    EXPECT_EQ(p.tickedZoneCount, 0);
}

TEST(ProjectSnapshot, AllZonesKeepsAValidCurrentZone) {
    Project p = ThreeZones();
    p.currentZone = 0;
    const ProjectSnapshot one = [&] {
        Project q = ThreeZones();
        q.zones.resize(1);
        return ProjectSnapshot::Capture(q, EditScope::AllZones);
    }();
    const ProjectSnapshot three = ProjectSnapshot::Capture(p, EditScope::AllZones);
    p.currentZone = 2;
    one.Restore(p);
    EXPECT_EQ(p.ZoneCount(), 1);
    EXPECT_EQ(p.currentZone, 0);
    // A zone snapshot of a zone that is gone does nothing.
    ProjectSnapshot::Capture(ThreeZones(), EditScope::Zone, 2).Restore(p);
    EXPECT_EQ(p.ZoneCount(), 1);
    three.Restore(p);
    EXPECT_EQ(p.ZoneCount(), 3);
    EXPECT_EQ(p.currentZone, 0);
    p.zones.clear();
    ProjectSnapshot::Capture(p, EditScope::AllZones).Restore(p);
    EXPECT_EQ(p.currentZone, -1);
}

TEST(ProjectSnapshot, SameAsSeesEveryStoredByte) {
    Project p = ThreeZones();
    p.zones[1].grid1 = {};
    p.zones[1].grid1.cols = 1;
    p.zones[1].grid1.rows = 1;
    p.zones[1].grid1.data = {1.0f};
    const ProjectSnapshot before = ProjectSnapshot::Capture(p, EditScope::Zone, 1);
    EXPECT_TRUE(before.SameAs(ProjectSnapshot::Capture(p, EditScope::Zone, 1)));
    EXPECT_FALSE(before.SameAs(ProjectSnapshot::Capture(p, EditScope::Zone, 0)));
    p.zones[1].grid1.data[0] = std::nextafter(1.0f, 2.0f);
    EXPECT_FALSE(before.SameAs(ProjectSnapshot::Capture(p, EditScope::Zone, 1)));
    p.zones[1].grid1.data[0] = 1.0f;
    p.zones[1].zoneDesc.bytes[20] = 'x';  // after the text's NUL: still stored
    EXPECT_FALSE(before.SameAs(ProjectSnapshot::Capture(p, EditScope::Zone, 1)));
}
