#include "SampleProjects.h"

#include <cmath>
#include <cstdint>

#include "assessment/ZoneStatistics.h"

namespace corvane::samples {
namespace {

// A fixed linear congruential generator: the samples must come out the same
// on every machine and compiler, which the standard distributions do not
// promise.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    // A value in [-amplitude, amplitude].
    int Next(int amplitude) {
        state_ = state_ * 1664525u + 1013904223u;
        const int span = 2 * amplitude + 1;
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(span)) - amplitude;
    }

private:
    std::uint32_t state_;
};

struct HotSpot {
    double cx, cy;  // centre in cm
    double radius;  // cm
    double depth;   // mV added at the centre
};

ZoneRecord MakeZone(const char* name, const char* desc, int testType, bool ticked) {
    ZoneRecord z;
    z.zoneName.SetUtf8(name);
    z.zoneDesc.SetUtf8(desc);
    z.testType = testType;
    z.ticked = ticked ? 1 : 0;
    if (testType != kPotentialTest) {
        z.rangeHigh = 250;
        z.rangeLow = 50;
    }
    return z;
}

// Fills a cols x rows raster of points; `value` gives the mV at (x, y) in cm.
template <typename F>
void FillPoints(ZoneRecord& z, int cols, int rows, F value) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int x = c * z.spacingX;
            const int y = r * z.spacingY;
            z.points.push_back({x, y, value(x, y)});
        }
    }
}

double Bump(const HotSpot& h, double x, double y) {
    const double dx = x - h.cx;
    const double dy = y - h.cy;
    return h.depth * std::exp(-(dx * dx + dy * dy) / (2.0 * h.radius * h.radius));
}

// A deck zone: the potential falls smoothly from one edge to the other, with
// corrosion hot spots and a little measuring noise.
ZoneRecord PotentialZone(const char* name, const char* desc, bool ticked, int cols, int rows,
                         double base, double fall, std::vector<HotSpot> spots, std::uint32_t seed) {
    ZoneRecord z = MakeZone(name, desc, kPotentialTest, ticked);
    Noise noise(seed);
    const double width = (cols - 1) * z.spacingX;
    FillPoints(z, cols, rows, [&](int x, int y) {
        double v = base - fall * (x / width);
        for (const HotSpot& h : spots) {
            v += Bump(h, x, y);
        }
        return static_cast<int>(std::lround(v)) + noise.Next(6);
    });
    return z;
}

Project BridgeDeck() {
    Project p;
    p.header.member.memberName.SetUtf8("滨江大桥3#跨桥面板");
    p.header.member.memberDesc.SetUtf8("C40混凝土 保护层35mm");
    p.header.member.testYear = 2026;
    p.header.member.testMonth = 11;
    p.header.member.testDay = 3;

    // 20 x 15 points: one strong hot spot in the middle of the span.
    ZoneRecord a = PotentialZone("A1区", "跨中底板", true, 20, 15, -160.0, 60.0,
                                 {{190.0, 140.0, 55.0, -300.0}}, 11u);
    a.temperature = 18;
    // 40 x 30 points: a smooth gradient along the deck towards the joint,
    // with two hot spots near it.
    ZoneRecord b = PotentialZone("B2区", "伸缩缝附近", true, 40, 30, -140.0, 220.0,
                                 {{650.0, 200.0, 80.0, -180.0}, {700.0, 480.0, 50.0, -120.0}}, 23u);
    b.temperature = 18;
    b.contourLevels = {-350.0f, -300.0f, -250.0f, -200.0f};

    // Gradient test: values in mV around zero with a high-gradient patch.
    ZoneRecord g = MakeZone("C3区", "梯度测试区", kGradientTest, false);
    g.spacingX = 25;
    g.spacingY = 25;
    g.temperature = 21;
    {
        Noise noise(37u);
        const HotSpot patch{250.0, 120.0, 60.0, 260.0};
        FillPoints(g, 16, 10, [&](int x, int y) {
            const double v = 40.0 + Bump(patch, x, y);
            const int sign = ((x / 25 + y / 25) % 5 == 0) ? -1 : 1;
            return sign * static_cast<int>(std::lround(v)) + noise.Next(10);
        });
    }

    ZoneRecord empty = MakeZone("D4区", "未测", kPotentialTest, false);
    ZoneRecord small = PotentialZone("E5区", "悬臂端", true, 10, 8, -230.0, 90.0,
                                     {{60.0, 70.0, 30.0, -90.0}}, 51u);
    small.spacingX = 20;
    small.temperature = 16;

    for (ZoneRecord* z : {&a, &b, &g, &empty, &small}) {
        ComputeZoneStats(*z);
        p.zones.push_back(std::move(*z));
    }
    p.currentZone = 0;
    p.CountTickedZones();
    return p;
}

Project SmallBeam() {
    Project p;
    p.header.member.memberName.SetUtf8("T梁2号");
    p.header.member.memberDesc.SetUtf8("预制T梁腹板");
    p.header.member.testYear = 2026;
    p.header.member.testMonth = 10;
    p.header.member.testDay = 21;
    ZoneRecord a = PotentialZone("1号", "腹板左侧", true, 6, 5, -190.0, 80.0,
                                 {{40.0, 40.0, 25.0, -150.0}}, 5u);
    ZoneRecord b = MakeZone("2号", "腹板右侧", kGradientTest, false);
    b.spacingX = 30;
    b.spacingY = 30;
    FillPoints(b, 4, 3, [](int x, int y) { return 120 + x - y; });
    for (ZoneRecord* z : {&a, &b}) {
        ComputeZoneStats(*z);
        p.zones.push_back(std::move(*z));
    }
    p.currentZone = 0;
    p.CountTickedZones();
    return p;
}

}  // namespace

std::vector<SampleProject> MakeSampleProjects() {
    std::vector<SampleProject> v;
    v.push_back({"bridge-deck.xsy", BridgeDeck()});
    v.push_back({"small-beam.xsy", SmallBeam()});
    return v;
}

}  // namespace corvane::samples
