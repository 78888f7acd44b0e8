#include <gtest/gtest.h>

#include <cmath>

#include "charts/FrequencyDistribution.h"

namespace corvane {
namespace {

std::vector<PointRecord> Values(std::initializer_list<int> values) {
    std::vector<PointRecord> points;
    int x = 0;
    for (int v : values) {
        points.push_back({x, 0, v});
        x += 20;
    }
    return points;
}

std::vector<int> BinCounts(const FrequencyDistribution& d) {
    std::vector<int> counts;
    for (const FrequencyBin& b : d.bins) {
        counts.push_back(b.count);
    }
    return counts;
}

TEST(FrequencyDistribution, WideSpanTakesTwentyMillivoltBinsAndExactShares) {
    // Shuffled on purpose: the order of the points must not matter.
    const FrequencyDistribution d =
        ComputeFrequency(Values({-200, -355, -5, -349, -400, -210, -195, -300, -350, -200}));
    ASSERT_EQ(d.binWidth, 20);
    EXPECT_EQ(d.bins.front().lower, -400);
    EXPECT_EQ(d.bins.back().lower, -20);
    std::vector<int> expected(20, 0);
    expected[0] = 1;   // [-400, -380): -400
    expected[2] = 3;   // [-360, -340): -355, -350, -349
    expected[5] = 1;   // [-300, -280)
    expected[9] = 1;   // [-220, -200): -210
    expected[10] = 3;  // [-200, -180): -200, -200, -195
    expected[19] = 1;  // [-20, 0): -5
    EXPECT_EQ(BinCounts(d), expected);
    EXPECT_DOUBLE_EQ(d.bins[2].percent, 30.0);

    const std::vector<std::pair<int, int>> steps{{-400, 1}, {-355, 2}, {-350, 3},
                                                 {-349, 4}, {-300, 5}, {-210, 6},
                                                 {-200, 8}, {-195, 9}, {-5, 10}};
    ASSERT_EQ(d.cumulative.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].first);
        EXPECT_EQ(d.cumulative[i].value, steps[i].first);
        EXPECT_EQ(d.cumulative[i].countAtOrBelow, steps[i].second);
        EXPECT_DOUBLE_EQ(d.cumulative[i].percent, steps[i].second * 10.0);
        EXPECT_DOUBLE_EQ(d.cumulative[i].plotPercent, steps[i].second * 100.0 / 11.0);
    }

    EXPECT_DOUBLE_EQ(d.ShareAtOrBelow(-350), 30.0);
    EXPECT_DOUBLE_EQ(d.ShareAtOrBelow(-350.5), 20.0);
    EXPECT_DOUBLE_EQ(d.ShareAtOrBelow(-401), 0.0);
    EXPECT_DOUBLE_EQ(d.ShareAtOrBelow(-5), 100.0);
}

TEST(FrequencyDistribution, NarrowSpanTakesTenMillivoltBinsWithValuesOnBinEdges) {
    const FrequencyDistribution d =
        ComputeFrequency(Values({-231, -229, -220, -215, -211, -209, -200, -199}));
    ASSERT_EQ(d.binWidth, 10);
    EXPECT_EQ(d.bins.front().lower, -240);
    EXPECT_EQ(BinCounts(d), (std::vector<int>{1, 1, 3, 1, 2}));
    EXPECT_DOUBLE_EQ(d.bins[2].percent, 37.5);
}

TEST(FrequencyDistribution, PositiveValuesSinglePointAndEmptyZone) {
    const FrequencyDistribution pos = ComputeFrequency(Values({0, 9, 10, 25}));
    EXPECT_EQ(pos.bins.front().lower, 0);
    EXPECT_EQ(BinCounts(pos), (std::vector<int>{2, 1, 1}));

    const FrequencyDistribution one = ComputeFrequency(Values({-123}));
    ASSERT_EQ(one.bins.size(), 1u);
    EXPECT_EQ(one.bins[0].lower, -130);
    EXPECT_DOUBLE_EQ(one.cumulative[0].percent, 100.0);
    EXPECT_DOUBLE_EQ(one.cumulative[0].plotPercent, 50.0);

    const FrequencyDistribution none = ComputeFrequency({});
    EXPECT_TRUE(none.Empty());
    EXPECT_TRUE(none.bins.empty());
    EXPECT_DOUBLE_EQ(none.ShareAtOrBelow(0), 0.0);
}

TEST(NormalProbabilityAxis, KnownQuantilesAndInverse) {
    const struct {
        double p;
        double z;
    } cases[] = {{0.5, 0.0},
                 {0.841344746068543, 1.0},
                 {0.977249868051821, 2.0},
                 {0.158655253931457, -1.0},
                 {0.0227501319481792, -2.0},
                 {0.001, -3.090232306167814},
                 {0.999, 3.090232306167814},
                 {0.975, 1.959963984540054}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_NEAR(NormalQuantile(c.p), c.z, 1e-9);
        EXPECT_NEAR(NormalCdf(c.z), c.p, 1e-12);
    }
    EXPECT_TRUE(std::isinf(NormalQuantile(0.0)));
    EXPECT_TRUE(std::isinf(NormalQuantile(1.0)));
}

TEST(FrequencyDistribution, CriteriaValuesFollowTheProjectsCriteria) {
    ProjectHeader h;
    EXPECT_EQ(CriteriaValues(h, kPotentialTest), (std::vector<int>{-350, -200}));
    EXPECT_EQ(CriteriaValues(h, kGradientTest), (std::vector<int>{-200, -150, 150, 200}));
    h.criteria[0].levelCount = 3;
    h.criteria[0].threshold = {500, 350, 200};
    EXPECT_EQ(CriteriaValues(h, kPotentialTest), (std::vector<int>{-500, -350, -200}));
    // Read against a calomel electrode, -350 on the copper/copper-sulphate
    // scale is -275; gradients do not move.
    h.electrode = ReferenceElectrode::Calomel;
    EXPECT_EQ(CriteriaValues(h, kPotentialTest), (std::vector<int>{-425, -275, -125}));
    EXPECT_EQ(CriteriaValues(h, kGradientTest), (std::vector<int>{-200, -150, 150, 200}));
    h.criteria[0].levelCount = 0;
    EXPECT_TRUE(CriteriaValues(h, kPotentialTest).empty());
}

}  // namespace
}  // namespace corvane
