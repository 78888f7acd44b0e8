#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "charts/ChartImage.h"
#include "charts/RasterColouring.h"

namespace corvane {
namespace {

// Raster values that reach every branch: a sweep across both test types'
// ranges, every bound and its float neighbours, and values no raster
// should hold but a damaged file may.
std::vector<float> Values(const std::vector<float>& bounds) {
    std::vector<float> v;
    for (float x = -700.0f; x <= 500.0f; x += 0.37f) {
        v.push_back(x);
    }
    for (float b : bounds) {
        v.insert(v.end(), {b, std::nextafter(b, -1e9f), std::nextafter(b, 1e9f), -b});
    }
    const float inf = std::numeric_limits<float>::infinity();
    v.insert(v.end(), {0.0f, -0.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                       -400.0f, 250.0f, -266.6667f, 125.0f});
    return v;
}

TEST(RasterColouring, SimulatedRowsGiveTheColourOfEveryValue) {
    std::vector<float> ends;
    for (int k = 0; k <= 4; ++k) {
        ends.push_back(-400.0f + 100.0f * static_cast<float>(k));
        ends.push_back(62.5f * static_cast<float>(k));
    }
    const std::vector<float> values = Values(ends);
    std::vector<std::uint32_t> out(values.size());
    for (int scheme = 0; scheme < kSchemeCount; ++scheme) {
        for (bool potential : {true, false}) {
            for (bool reversed : {true, false}) {
                const SimulatedColours colours(potential, scheme, reversed);
                ColourSimulatedRow(colours, values.data(), out.data(),
                                   static_cast<int>(values.size()));
                for (std::size_t i = 0; i < values.size(); ++i) {
                    ASSERT_EQ(out[i], PixelOf(colours(values[i])))
                        << values[i] << " scheme " << scheme << " " << potential << reversed;
                }
            }
        }
    }
}

TEST(RasterColouring, BandRowsGiveTheColourOfEveryValue) {
    std::vector<float> many;
    for (int i = 0; i < 20; ++i) {
        many.push_back(-400.0f + 20.0f * static_cast<float>(i));
    }
    const std::vector<std::vector<float>> lists = {{},
                                                   {-200.0f},
                                                   {-400.0f, 0.0f},
                                                   {-400, -300, -200, -100, 0},
                                                   {0, 50, 100, 150, 200, 250},
                                                   {-350.5f, -212.25f, -212.0f},
                                                   many};
    struct Range {
        float min, max;
    };
    for (const auto& bounds : lists) {
        const std::vector<float> values = Values(bounds);
        std::vector<std::uint32_t> out(values.size());
        for (const Range r : {Range{-450, 10}, Range{-250, -150}, Range{0, 300}, Range{5, 5}}) {
            for (bool potential : {true, false}) {
                const BandColours colours(bounds, r.min, r.max, potential, 6, potential);
                for (bool wide : {true, false}) {
                    ColourBandRow(colours, values.data(), out.data(),
                                  static_cast<int>(values.size()), wide);
                    for (std::size_t i = 0; i < values.size(); ++i) {
                        ASSERT_EQ(out[i], PixelOf(colours(values[i])))
                            << values[i] << " with " << bounds.size() << " bounds, wide " << wide;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace corvane
