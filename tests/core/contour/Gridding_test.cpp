#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "charts/ChartLayout.h"
#include "charts/ChartRaster.h"
#include "contour/CGeoData.h"
#include "contour/CScatterSet.h"
#include "contour/GridFrame.h"
#include "contour/InverseDist.h"
#include "contour/KrigingInterpolator.h"
#include "contour/LUDecompose.h"
#include "contour/MatrixException.h"
#include "contour/NumericException.h"
#include "contour/RasterGridder.h"
#include "contour/SimdKernels.h"
#include "contour/SizeLimitException.h"
#include "platform/Progress.h"
#include "reference/RandomZones.h"
#include "reference/ReferenceGridding.h"

namespace corvane {
namespace {

PointCell Cell(int ix, int iy, int value, int pitch = 16) {
    PointCell c;
    c.ix = ix;
    c.iy = iy;
    c.left = ix * pitch;
    c.top = iy * pitch;
    c.right = c.left + pitch;
    c.bottom = c.top + pitch;
    c.value = value;
    return c;
}

TEST(GridFrame, ExtentsAndValueRangeRules) {
    struct Case {
        std::vector<int> values;
        int testType;  // -1: no zone
        int zmin, zmax;
    };
    const Case cases[] = {
        {{-300, -100}, -1, -300, 0},  // all negative: zmax becomes 0
        {{20, 90}, -1, 0, 90},        // all positive: zmin becomes 0
        {{-50, 40}, -1, -50, 40},     // straddles 0: kept
        {{-50, 40}, 0, -400, 0},      // potential test overrides
        {{-50, 40}, 1, 0, 250},       // gradient test overrides
    };
    for (const Case& c : cases) {
        std::vector<PointCell> cells;
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            cells.push_back(Cell(static_cast<int>(k) * 2, 3, c.values[k]));
        }
        ZoneRecord zone;
        zone.testType = c.testType;
        const GridFrame f = ComputeGridFrame(cells, 0, 0, c.testType < 0 ? nullptr : &zone);
        EXPECT_EQ(f.zmin, c.zmin);
        EXPECT_EQ(f.zmax, c.zmax);
        EXPECT_EQ(f.cols, static_cast<int>(c.values.size() - 1) * 2 + 1);
        EXPECT_EQ(f.rows, 4);
        EXPECT_EQ(f.xmin, 8);  // centre of the first cell
        EXPECT_EQ(f.ymin, 3 * 16 + 8);
    }
    const GridFrame empty = ComputeGridFrame({}, 0, 0, nullptr);
    EXPECT_EQ(empty.cols, 1);
    EXPECT_EQ(empty.rows, 1);
    EXPECT_EQ(empty.zmin, 0);
    EXPECT_EQ(empty.zmax, 0);
}

TEST(CGeoData, RowZeroIsTheGreatestRowIndexAndLaterPointsWin) {
    std::vector<PointCell> cells = {Cell(0, 0, -100), Cell(2, 1, -200), Cell(2, 1, -250),
                                    Cell(1, 2, -300)};
    const GridFrame f = ComputeGridFrame(cells, 48, 48, nullptr);
    CGeoData g;
    ASSERT_TRUE(g.Load(f));
    ASSERT_EQ(g.GetInfo().rows, 3);
    ASSERT_EQ(g.GetInfo().cols, 3);
    float** v = g.GetValues();
    EXPECT_EQ(v[2][0], -100.0f);
    EXPECT_EQ(v[1][2], -250.0f);
    EXPECT_EQ(v[0][1], -300.0f);
    EXPECT_EQ(v[0][0], 0.0f);  // no point there
    EXPECT_EQ(g.GetInfo().zmax, 0.0f);
}

TEST(CGeoData, RefusesAGridBeyondTheNodeLimit) {
    GridFrame f;
    f.cols = 2001;
    f.rows = 2001;
    CGeoData g;
    EXPECT_FALSE(g.Load(f));
    EXPECT_EQ(g.GetValues(), nullptr);
    f.cols = 2000;
    f.rows = 2000;
    EXPECT_TRUE(g.Load(f));
}

TEST(CScatterSet, SamplesAreShiftedByTheSnappedMinimumAndAQuarterOfTheFrame) {
    std::vector<PointCell> cells = {Cell(0, 0, -100), Cell(3, 1, -200)};
    const GridFrame f = ComputeGridFrame(cells, 64, 32, nullptr);
    CScatterSet s;
    s.Load(f.cells, 64, 32);
    ASSERT_EQ(s.Samples().size(), 2u);
    EXPECT_EQ(s.xmin, 8.0);
    EXPECT_EQ(s.ymax, 24.0);
    EXPECT_DOUBLE_EQ(s.Samples()[0].x, 8.0 - (8.0 + 16.0));
    EXPECT_DOUBLE_EQ(s.Samples()[1].y, 24.0 - (8.0 + 16.0));
    EXPECT_EQ(s.Samples()[1].z, -200.0);
    s.Load({}, 0, 0);
    EXPECT_TRUE(s.Samples().empty());
    EXPECT_EQ(s.xmin, std::numeric_limits<double>::max());
}

TEST(InverseDist, ExactHitRadiusAndEmptyRange) {
    const std::vector<SamplePoint> s = {{0, 0, -100}, {10, 0, -300}, {0, 0, -999}, {500, 0, 7}};
    InverseDist idw(200.0, 4.0);
    const SamplePoint* b = s.data();
    const SamplePoint* e = b + s.size();
    EXPECT_EQ(idw.InterpolateAt(0, 0, b, e), -100.0);  // the first of two samples there
    EXPECT_EQ(idw.InterpolateAt(10, 0, b, e), -300.0);
    EXPECT_EQ(idw.InterpolateAt(-1000, -1000, b, e), 0.0);  // nothing within 200
    EXPECT_EQ(idw.InterpolateAt(0, 0, b, b), 0.0);
    // Two samples at distances 1 and 2: weights 1 and 1/16.
    const std::vector<SamplePoint> two = {{0, 0, 0}, {3, 0, 17}};
    EXPECT_NEAR(idw.InterpolateAt(1, 0, two.data(), two.data() + 2), 17.0 / 17.0, 1e-12);
}

TEST(SquaredRadiusBound, DecidesExactlyAsTheDistance) {
    const double r2 = SquaredRadiusBound(200.0);
    EXPECT_LE(std::sqrt(r2), 200.0);
    EXPECT_GT(std::sqrt(std::nextafter(r2, 1e9)), 200.0);
}

TEST(Matrix, BadIndexThrowsWithTheMessage) {
    Matrix m;
    m.Resize(3, 3);
    m.At(2, 2) = 4.5;
    EXPECT_EQ(m.At(2, 2), 4.5);
    try {
        m.At(3, -1);
        FAIL();
    } catch (const MatrixException& e) {
        EXPECT_EQ(e.Message(), "Index out of bound : row 3, col -1");
    }
    std::ostringstream os;
    m.Dump(os);
    EXPECT_NE(os.str().find("(2, 2) : 4\n"), std::string::npos);
}

TEST(LUDecompose, ZeroRowThrowsNumericException) {
    Matrix m;
    m.Resize(2, 2);
    m.At(0, 0) = 1.0;
    std::vector<int> p;
    int parity = 0;
    try {
        LUDecompose(m, p, parity);
        FAIL();
    } catch (const NumericException& e) {
        EXPECT_STREQ(e.what(), "Numeric Exception");
    }
}

// A random, diagonally heavy matrix whose columns `zero` hold only zeros:
// at such a column every candidate is 0, so the last row is the pivot, which
// the zero-pivot rule then replaces.
Matrix WithZeroColumns(int n, const std::vector<int>& zero) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Matrix m;
    m.Resize(n, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            m.At(i, j) = u(rng) + (i == j ? 4.0 : 0.0);
        }
    }
    for (int j : zero) {
        for (int i = 0; i < n; ++i) {
            m.At(i, j) = 0.0;
        }
    }
    return m;
}

TEST(LUDecompose, ZeroPivotBecomesTinyAndTheDecompositionGoesOn) {
    // Zero columns inside a block of columns, at the start of one and in
    // the last one; on every instruction-set path.
    const std::vector<int> zero = {5, 200, 256, 298};
    Matrix ref = WithZeroColumns(300, zero);
    std::vector<int> refP;
    int refParity = 0;
    reference::LUDecompose(ref, refP, refParity);
    std::vector<double> refB(300, 1.0);
    reference::LUBackSubstitute(ref, refP, refB);
    for (simd::Isa isa : {simd::Isa::Scalar, simd::Isa::Best}) {
        simd::LimitInstructionSet(isa);
        Matrix fast = WithZeroColumns(300, zero);
        std::vector<int> p;
        int parity = 0;
        ASSERT_TRUE(LUDecompose(fast, p, parity));
        EXPECT_EQ(p, refP);
        EXPECT_EQ(parity, refParity);
        for (int j : zero) {
            EXPECT_EQ(fast.At(j, j), kLuTiny) << j;
            EXPECT_EQ(p[static_cast<std::size_t>(j)], 299) << j;
        }
        double worst = 0.0;
        for (int i = 0; i < 300; ++i) {
            for (int j = 0; j < 300; ++j) {
                worst = std::max(worst, std::fabs(fast.At(i, j) - ref.At(i, j)));
            }
        }
        EXPECT_LT(worst, 1e-12);
        // The solve goes on through the tiny pivots, as the column walk's does.
        std::vector<double> b(300, 1.0);
        LUBackSubstitute(fast, p, b);
        for (std::size_t i = 0; i < b.size(); ++i) {
            EXPECT_NEAR(b[i] / refB[i], 1.0, 1e-9) << i;
        }
    }
    simd::LimitInstructionSet(simd::Isa::Best);
}

// Samples as the chart gives them for a zone, with points added `gap`
// pixels beside some of them (0: none).
std::vector<SamplePoint> ZoneSamples(const ZoneRecord& zone, double gap = 0.0) {
    std::vector<SamplePoint> s = PrepareChartRaster(zone, 5, 8).scatter.Samples();
    if (gap > 0.0) {
        const std::size_t count = s.size();
        for (std::size_t i = 0; i < count; i += 7) {
            s.push_back({s[i].x + gap, s[i].y, s[i].z + 15.0});
        }
    }
    return s;
}

// The raster's values before the cast to float, as the production
// decomposition gives them through the dual weights, against the column
// walk's full solve, at nodes in and around the samples.
void ExpectValuesWithin1e6(const std::vector<SamplePoint>& s, const reference::Kriging& ref,
                           const char* name) {
    const KrigingInterpolator fast(s.data(), s.data() + s.size(), kKrigingSlope);
    ASSERT_TRUE(fast.Decomposed());
    const std::vector<double> dual = fast.DualWeights();
    double x0 = s[0].x, x1 = s[0].x, y0 = s[0].y, y1 = s[0].y;
    for (const SamplePoint& p : s) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> ux(x0 - 20.0, x1 + 20.0), uy(y0 - 20.0, y1 + 20.0);
    for (int t = 0; t < 40; ++t) {
        const double x = std::round(ux(rng)), y = std::round(uy(rng));
        double value = dual[s.size()];
        for (std::size_t i = 0; i < s.size(); ++i) {
            value += dual[i] * kKrigingSlope * std::hypot(x - s[i].x, y - s[i].y);
        }
        EXPECT_NEAR(value, ref.At(x, y), 1e-6) << name << " at " << x << "," << y;
    }
}

TEST(KrigingInterpolator, ValuesAgreeWithTheColumnWalkWithin1e6) {
    // A 50 x 50 zone is checked with the raster below.
    ZoneRecord line = reference::RandomZone(31, 60, 1);
    ZoneRecord diagonal;
    for (int k = 0; k < 70; ++k) {
        diagonal.points.push_back({k * 20, k * 20, -200 - (k * 37) % 90});
    }
    struct Case {
        const char* name;
        std::vector<SamplePoint> samples;
    };
    const Case cases[] = {
        {"one sample", {{3.0, 4.0, -321.0}}},
        {"random 23 x 9", ZoneSamples(reference::RandomZone(33, 23, 9))},
        {"collinear row", ZoneSamples(line)},
        {"collinear diagonal", ZoneSamples(diagonal)},
        {"1 pixel apart", ZoneSamples(reference::RandomZone(34, 30, 20), 1.0)},
        {"1/1000 pixel apart", ZoneSamples(reference::RandomZone(35, 12, 10), 1e-3)},
    };
    for (const Case& c : cases) {
        ExpectValuesWithin1e6(c.samples, reference::Kriging(c.samples), c.name);
    }
}

// Records every report (from one thread at a time, as the kernels report)
// and asks to cancel once `cancelAfter` reports have come.
class RecordingProgress : public ProgressSink {
public:
    explicit RecordingProgress(std::size_t cancelAfter = 1u << 30) : cancelAfter_(cancelAfter) {}
    void SetProgress(int percent) override {
        reports.push_back(percent);
        count_.store(reports.size());
    }
    bool IsCancelled() const override { return count_.load() >= cancelAfter_; }
    std::vector<int> reports;

private:
    std::size_t cancelAfter_;
    std::atomic<std::size_t> count_{0};
};

TEST(LUDecompose, ReportsEachBlockAndStopsOnCancel) {
    const auto s = reference::LatticeSamples(20, 20, 16.0, 0.0);  // 401 x 401: 4 blocks
    KrigingInterpolator plain(s.data(), s.data() + s.size(), 4.0);
    RecordingProgress all;
    KrigingInterpolator reported(s.data(), s.data() + s.size(), 4.0, &all);
    ASSERT_TRUE(reported.Decomposed());
    EXPECT_EQ(all.reports.size(), 4u);
    EXPECT_TRUE(std::is_sorted(all.reports.begin(), all.reports.end()));
    EXPECT_EQ(all.reports.back(), 100);
    EXPECT_EQ(reported.DualWeights(), plain.DualWeights());

    RecordingProgress soon(2);
    const KrigingInterpolator cancelled(s.data(), s.data() + s.size(), 4.0, &soon);
    EXPECT_FALSE(cancelled.Decomposed());
    EXPECT_EQ(soon.reports.size(), 2u);
}

TEST(KrigingInterpolator, RefusesASystemBeyondTwoGigabytes) {
    // 16,384 samples need a 16,385-square system, a little more than
    // 2,048 MB; one sample less would fit. Refused before the matrix exists.
    const auto s = reference::LatticeSamples(128, 128, 16.0, 0.0);
    try {
        KrigingInterpolator k(s.data(), s.data() + s.size(), 4.0);
        FAIL() << "not refused";
    } catch (const SizeLimitException& e) {
        EXPECT_NE(std::string(e.what()).find("16384个测点需要2049 MB内存"), std::string::npos)
            << e.what();
    }
}

TEST(KrigingInterpolator, OneSampleIsConstantAndSamplesAreReproduced) {
    const std::vector<SamplePoint> one = {{3, 4, -321}};
    KrigingInterpolator k(one.data(), one.data() + 1, 4.0);
    for (double x : {-100.0, 0.0, 3.0, 999.0}) {
        EXPECT_NEAR(k.InterpolateAt(x, x, one.data(), one.data() + 1), -321.0, 1e-9);
    }
    const auto s = reference::LatticeSamples(5, 4, 16.0, 0.0);
    KrigingInterpolator k2(s.data(), s.data() + s.size(), 4.0);
    for (const SamplePoint& p : s) {
        EXPECT_NEAR(k2.InterpolateAt(p.x, p.y, s.data(), s.data() + s.size()), p.z, 1e-6);
    }
    EXPECT_THROW(KrigingInterpolator(one.data(), one.data(), 4.0), NumericException);
}

// The largest difference between the fast raster and the reference one.
double MaxDifference(const ZoneGrid& a, const ZoneGrid& b) {
    double m = 0.0;
    for (std::size_t i = 0; i < a.data.size(); ++i) {
        m = std::max(m, std::fabs(static_cast<double>(a.data[i]) - b.data[i]));
    }
    return m;
}

TEST(ComputeRaster, IdwAgreesWithTheReferenceOnRandomZones) {
    struct Case {
        unsigned seed;
        int cols, rows, duplicates, cellSize;
    };
    const Case cases[] = {{1, 1, 1, 0, 16},  {2, 6, 4, 3, 16},  {3, 12, 9, 5, 8},
                          {4, 20, 3, 0, 24}, {5, 2, 15, 4, 16}, {6, 30, 30, 8, 8}};
    for (const Case& c : cases) {
        const ZoneRecord zone = reference::RandomZone(c.seed, c.cols, c.rows, c.duplicates);
        const ChartRasterInput in = PrepareChartRaster(zone, 4, c.cellSize);
        const auto& s = in.scatter.Samples();
        const auto fast =
            ComputeRaster(s, in.frame.width, in.frame.height, 0, zone.rangeLow, zone.rangeHigh);
        const auto ref =
            reference::Raster(s, in.frame.width, in.frame.height, 0, zone.rangeLow, zone.rangeHigh);
        ASSERT_TRUE(fast && ref);
        // The values agree within 1e-9 mV before the cast to float; the floats
        // then differ by at most one rounding step.
        for (std::size_t i = 0; i < fast->data.size(); ++i) {
            const float r = ref->data[i];
            ASSERT_LE(std::fabs(fast->data[i] - r), std::fabs(r) * 1.2e-7 + 1e-9)
                << c.seed << " " << i;
        }
        EXPECT_EQ(fast->aux1, ref->aux1);
        EXPECT_EQ(fast->aux2, ref->aux2);
    }
}

TEST(SimdKernels, DoubleValuesAgreeWithTheReferenceWithinTheStatedTolerance) {
    // IDW within 1e-9 mV and the Kriging w-solve within 1e-6 mV, before any
    // cast to float, on every instruction-set path.
    const auto s = reference::LatticeSamples(40, 40, 16.0, -160.0);
    std::vector<double> sx, sy, sz;
    for (const SamplePoint& p : s) {
        sx.push_back(p.x);
        sy.push_back(p.y);
        sz.push_back(p.z);
    }
    while (sx.size() % 8 != 0) {
        sx.push_back(1e100);
        sy.push_back(1e100);
        sz.push_back(0.0);
    }
    KrigingInterpolator k(s.data(), s.data() + s.size(), kKrigingSlope);
    const std::vector<double> dual = k.DualWeights();
    std::vector<double> w(sx.size(), 0.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        w[i] = dual[i] * kKrigingSlope;
    }
    const reference::Kriging ref(s);
    const double r2 = SquaredRadiusBound(kIdwRadius);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> pix(-170, 480);
    std::uniform_int_distribution<int> onLattice(-10, 29);
    for (simd::Isa isa : {simd::Isa::Scalar, simd::Isa::Avx2, simd::Isa::Best}) {
        simd::LimitInstructionSet(isa);
        for (int t = 0; t < 60; ++t) {
            const double x = t % 5 == 0 ? onLattice(rng) * 16 : pix(rng);
            const double y = t % 5 == 0 ? onLattice(rng) * 16 : pix(rng);
            std::vector<double> dy2;
            bool onARow = false;
            for (double v : sy) {
                dy2.push_back((y - v) * (y - v));
                onARow = onARow || dy2.back() == 0.0;
            }
            // Without a sample on the node's row the hit test may be skipped.
            for (bool mayHit : {true, onARow}) {
                EXPECT_NEAR(simd::IdwPower4(x, sx.data(), dy2.data(), sz.data(),
                                            static_cast<int>(sx.size()), r2, mayHit),
                            reference::Idw(x, y, s), 1e-9);
            }
            if (t % 6 == 0) {
                EXPECT_NEAR(simd::WeightedDistanceSum(x, y, sx.data(), sy.data(), w.data(),
                                                      static_cast<int>(sx.size())) +
                                dual[s.size()],
                            ref.At(x, y), 1e-6);
            }
        }
    }
    simd::LimitInstructionSet(simd::Isa::Best);
}

TEST(ComputeRaster, AFarSampleNeitherSizesTheBucketTableNorChangesAValue) {
    // One sample millions of pixels away: the buckets once spanned the
    // samples' spread (2.4e10 of them here) and could not be allocated.
    std::vector<SamplePoint> s = reference::LatticeSamples(6, 5, 16.0, -20.0);
    s.push_back({-5e6, -5e6, -999.0});
    s.push_back({3e9, 40.0, -999.0});
    const auto g = ComputeRaster(s, 120, 100, 0, -400, 0);
    ASSERT_TRUE(g);
    const int q = (120 / 2) / 2;
    for (int row = 0; row < 100; row += 9) {
        for (int col = 0; col < 120; col += 7) {
            EXPECT_EQ(g->data[static_cast<std::size_t>(row) * 120 + col],
                      static_cast<float>(reference::Idw(col - q, row - q, s)))
                << row << "," << col;
        }
    }
    // A raster beyond the pixel limit is refused before it is allocated.
    EXPECT_FALSE(ComputeRaster(s, 20000, 5001, 0, -400, 0));
}

TEST(ComputeRaster, EveryInstructionSetPathAgreesWithTheReference) {
    // The kernels on a lattice with exact hits and nodes beyond the radius of
    // every sample; the IDW and Kriging values are compared after the float
    // cast, which the 1e-9 / 1e-6 agreement leaves unchanged here.
    const auto s = reference::LatticeSamples(12, 9, 16.0, -40.0);
    const reference::Kriging kriging(s);
    const int q = (300 / 2) / 2;
    for (simd::Isa isa : {simd::Isa::Scalar, simd::Isa::Avx2, simd::Isa::Best}) {
        simd::LimitInstructionSet(isa);
        const auto idw = ComputeRaster(s, 300, 260, 0, -400, -50, nullptr, 2);
        const auto kr = ComputeRaster(s, 300, 260, 1, -400, -50, nullptr, 2);
        ASSERT_TRUE(idw && kr);
        for (int row = 0; row < 260; row += 7) {
            for (int col = 0; col < 300; col += 5) {
                const std::size_t i = static_cast<std::size_t>(row) * 300 + col;
                const double r = reference::Idw(col - q, row - q, s);
                EXPECT_NEAR(idw->data[i], static_cast<float>(r), 1e-9) << row << "," << col;
                const float k = static_cast<float>(kriging.At(col - q, row - q));
                EXPECT_NEAR(kr->data[i], k, 1e-6 + std::fabs(k) * 1.2e-7);
            }
        }
    }
    simd::LimitInstructionSet(simd::Isa::Best);
}

TEST(SimdKernels, SubtractProductOnEveryPathAndShape) {
    // Shapes off the kernel's tiles of 8 x 24 and its chunks of 480 columns;
    // c has guard columns and a guard row that must stay untouched.
    struct Shape {
        int m, n, k;
    };
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const Shape sh : {Shape{1, 1, 1}, Shape{7, 23, 5}, Shape{9, 25, 16}, Shape{17, 500, 33},
                           Shape{64, 481, 128}}) {
        const int lda = sh.k + 3, ldb = sh.n + 5, ldc = sh.n + 7;
        std::vector<double> a(static_cast<std::size_t>(sh.m) * lda),
            b(static_cast<std::size_t>(sh.k) * ldb), c0(static_cast<std::size_t>(sh.m + 1) * ldc);
        for (auto* v : {&a, &b, &c0}) {
            for (double& x : *v) {
                x = u(rng);
            }
        }
        for (simd::Isa isa : {simd::Isa::Scalar, simd::Isa::Best}) {
            simd::LimitInstructionSet(isa);
            std::vector<double> c = c0;
            simd::SubtractProduct(sh.m, sh.n, sh.k, a.data(), lda, b.data(), ldb, c.data(), ldc);
            for (int i = 0; i <= sh.m; ++i) {
                for (int j = 0; j < ldc; ++j) {
                    double want = c0[static_cast<std::size_t>(i) * ldc + j];
                    if (i < sh.m && j < sh.n) {
                        for (int p = 0; p < sh.k; ++p) {
                            want -= a[static_cast<std::size_t>(i) * lda + p] *
                                    b[static_cast<std::size_t>(p) * ldb + j];
                        }
                    }
                    ASSERT_NEAR(c[static_cast<std::size_t>(i) * ldc + j], want, 1e-12)
                        << sh.m << "x" << sh.n << "x" << sh.k << " at " << i << "," << j;
                }
            }
        }
    }
    simd::LimitInstructionSet(simd::Isa::Best);
}

std::vector<SamplePoint> MergedByPosition(const std::vector<SamplePoint>& s) {
    std::vector<SamplePoint> out;
    std::vector<int> count;
    for (const SamplePoint& p : s) {
        std::size_t k = 0;
        while (k < out.size() && !(out[k].x == p.x && out[k].y == p.y)) {
            ++k;
        }
        if (k == out.size()) {
            out.push_back(p);
            count.push_back(1);
        } else {
            out[k].z += p.z;
            ++count[k];
        }
    }
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k].z /= count[k];
    }
    return out;
}

TEST(ComputeRaster, KrigingAgreesWithTheReference) {
    struct Case {
        unsigned seed;
        int cols, rows, duplicates;
    };
    const Case cases[] = {{11, 1, 1, 0}, {12, 5, 4, 0}, {13, 9, 7, 3}, {14, 14, 2, 0}};
    for (const Case& c : cases) {
        const ZoneRecord zone = reference::RandomZone(c.seed, c.cols, c.rows, c.duplicates);
        const ChartRasterInput in = PrepareChartRaster(zone, 5, 16);
        const auto& s = in.scatter.Samples();
        const auto fast =
            ComputeRaster(s, in.frame.width, in.frame.height, 1, zone.rangeLow, zone.rangeHigh);
        // Points sharing a cell are one sample with their mean value.
        const auto ref = reference::Raster(MergedByPosition(s), in.frame.width, in.frame.height, 1,
                                           zone.rangeLow, zone.rangeHigh);
        ASSERT_TRUE(fast && ref);
        EXPECT_LE(MaxDifference(*fast, *ref), 1e-6 + 2e-5) << c.seed;  // float cast included
        if (c.duplicates > 0) {
            // As written, the singular system gives values far outside the data.
            const auto raw = reference::Raster(s, in.frame.width, in.frame.height, 1, zone.rangeLow,
                                               zone.rangeHigh);
            EXPECT_GT(std::max(std::fabs(raw->aux1), std::fabs(raw->aux2)), 1e6);
            EXPECT_LT(std::max(std::fabs(fast->aux1), std::fabs(fast->aux2)), 1e3);
        }
    }
}

TEST(ComputeRaster, KrigingOnA50By50ZoneAgreesAtSampledNodes) {
    const ZoneRecord zone = reference::RandomZone(21, 50, 50);
    const ChartRasterInput in = PrepareChartRaster(zone, 5, 8);
    const auto& s = in.scatter.Samples();
    const auto fast =
        ComputeRaster(s, in.frame.width, in.frame.height, 1, zone.rangeLow, zone.rangeHigh);
    ASSERT_TRUE(fast);
    const reference::Kriging ref(s);
    const int q = (std::max(in.frame.width, in.frame.height) / 2) / 2;
    for (int row = 0; row < in.frame.height; row += 37) {
        for (int col = 0; col < in.frame.width; col += 41) {
            const float r = static_cast<float>(ref.At(col - q, row - q));
            EXPECT_NEAR(fast->data[static_cast<std::size_t>(row) * in.frame.width + col], r,
                        1e-6 + std::fabs(r) * 1.2e-7);
        }
    }
    ExpectValuesWithin1e6(s, ref, "random 50 x 50");
}

TEST(ComputeRaster, ProgressRisesAtMostOncePerRowAndCancelReturnsNothing) {
    const auto s = reference::LatticeSamples(8, 8, 16.0, 0.0);
    for (int method : {0, 1}) {
        RecordingProgress never;
        ASSERT_TRUE(ComputeRaster(s, 120, 90, method, -400, 0, &never));
        ASSERT_FALSE(never.reports.empty());
        // Kriging reports each of the 5 panels of its decomposition first.
        EXPECT_LE(never.reports.size(), method == 1 ? 95u : 90u);
        EXPECT_TRUE(std::is_sorted(never.reports.begin(), never.reports.end()));
        EXPECT_EQ(never.reports.back(), 100);

        RecordingProgress soon(3);
        EXPECT_FALSE(ComputeRaster(s, 120, 90, method, -400, 0, &soon));
        EXPECT_EQ(soon.reports.back(), 0);
    }
    // A cancel during the decomposition stops it at the next panel.
    RecordingProgress first(1);
    EXPECT_FALSE(ComputeRaster(s, 120, 90, 1, -400, 0, &first));
    EXPECT_EQ(first.reports.size(), 2u);
    EXPECT_EQ(first.reports.back(), 0);
    EXPECT_FALSE(ComputeRaster(s, 0, 10, 0, -400, 0));
}

TEST(RasterMinMax, IncludesTheZoneRangeOnceANodeIsComputed) {
    struct Case {
        std::vector<float> v;
        float mn, mx;
    };
    const Case cases[] = {
        {{-200.0f}, -400.0f, -50.0f},  // one node: min == max -> range
        {{-200.0f, -200.0f, -100.0f}, -400.0f, -50.0f},
        {{-200.0f, -500.0f, 10.0f}, -500.0f, 10.0f},  // the range grows past the zone's
    };
    for (const Case& c : cases) {
        float mn, mx;
        RasterMinMax(c.v.data(), c.v.size(), -400, -50, mn, mx);
        EXPECT_EQ(mn, c.mn);
        EXPECT_EQ(mx, c.mx);
    }
}

TEST(ComputeChartRaster, UsesTheZoneMethodAndChartExtent) {
    ZoneRecord zone = reference::RandomZone(31, 6, 5);
    zone.modeSimulated = 1;
    zone.modeZone = 7;  // not a method: inverse distance
    const ChartRasterInput k = PrepareChartRaster(zone, 5, 16);
    EXPECT_EQ(k.method, 1);
    EXPECT_EQ(PrepareChartRaster(zone, 4, 16).method, 0);
    EXPECT_EQ(k.frame.width, 6 * 16);
    EXPECT_EQ(k.frame.height, 5 * 16);
    const auto g = ComputeChartRaster(zone, 5, 16);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->cols, 96);
    EXPECT_EQ(g->rows, 80);
}

TEST(RecomputeChartRaster, StoresOnCompletionAndKeepsTheOldRasterOnCancel) {
    ZoneRecord zone = reference::RandomZone(41, 7, 6);
    ZoneGrid old;
    old.cols = old.rows = 1;
    old.data = {-123.0f};
    zone.grid2 = old;
    RecordingProgress cancel(2);
    EXPECT_FALSE(RecomputeChartRaster(zone, 5, 16, &cancel));
    EXPECT_EQ(zone.grid2, old);
    EXPECT_TRUE(zone.grid1.Empty());

    ASSERT_TRUE(RecomputeChartRaster(zone, 4, 16));
    const ZoneGrid* g = StoredChartRaster(zone, 4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->cols, 7 * 16);
    EXPECT_EQ(g->rows, 6 * 16);
    float mn, mx;
    RasterMinMax(g->data.data(), g->data.size(), zone.rangeLow, zone.rangeHigh, mn, mx);
    EXPECT_EQ(g->aux1, mx);
    EXPECT_EQ(g->aux2, mn);
    EXPECT_EQ(zone.grid2, old);
}

}  // namespace
}  // namespace corvane
