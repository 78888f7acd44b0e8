#include <gtest/gtest.h>

#include "charts/ContourLevelEditor.h"

namespace corvane {
namespace {

using Result = ContourLevelEditor::Result;
using Levels = std::vector<float>;

TEST(ContourLevelEditor, GenerateStepsFromTheMinimumAndRejectsBadInput) {
    ContourLevelEditor e({-123.0f});
    EXPECT_EQ(e.Generate(-400, 0, 100), Result::Ok);
    EXPECT_EQ(e.Values(), (Levels{-400, -300, -200, -100, 0}));
    EXPECT_EQ(e.Generate(-400, 10, 150), Result::Ok);
    EXPECT_EQ(e.Values(), (Levels{-400, -250, -100}));
    struct Bad {
        float min, max, interval;
    };
    for (const Bad b : {Bad{-400, -400, 100},
                        {0, -400, 100},
                        {-400, 0, 0},
                        // A negative interval would never reach the maximum.
                        {-400, 0, -100},
                        // Millions of levels would stall the tracer.
                        {-400, 0, 0.0001f},
                        {0, 1e30f, 1}}) {
        EXPECT_EQ(e.Generate(b.min, b.max, b.interval), Result::BadInput)
            << b.min << " " << b.max << " " << b.interval;
        EXPECT_EQ(e.Values(), (Levels{-400, -250, -100}));
    }
}

TEST(ContourLevelEditor, AddKeepsOrderAndStaysInTheRange) {
    ContourLevelEditor e({-400, -300, -200});
    e.SetRange(-400, 0);
    EXPECT_EQ(e.MinText(), "-400.000000");
    EXPECT_EQ(e.MaxText(), "0.000000");
    int index = -1;
    EXPECT_EQ(e.Add(-250, &index), Result::Ok);
    EXPECT_EQ(e.Values(), (Levels{-400, -300, -250, -200}));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(e.Add(-300, &index), Result::Ok);  // already there: unchanged
    EXPECT_EQ(e.Values().size(), 4u);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(e.Add(0), Result::Ok);  // the ends of the range are inside
    EXPECT_EQ(e.Add(-400.5f), Result::OutOfRange);
    EXPECT_EQ(e.Add(0.001f), Result::OutOfRange);
    EXPECT_EQ(e.Values(), (Levels{-400, -300, -250, -200, 0}));
}

TEST(ContourLevelEditor, DeleteSelectsTheEntryAfterTheNextOrTheLast) {
    ContourLevelEditor e({1, 2, 3, 4});
    EXPECT_EQ(e.Delete(1), 2);  // {1, 3, 4}: the entry after the one that moved up
    EXPECT_EQ(e.Values(), (Levels{1, 3, 4}));
    EXPECT_EQ(e.Delete(2), 1);  // {1, 3}: past the end, so the last
    EXPECT_EQ(e.Delete(5), -1);
    EXPECT_EQ(e.Delete(-1), -1);
    EXPECT_EQ(e.Values(), (Levels{1, 3}));
    EXPECT_EQ(e.Delete(0), 0);
    EXPECT_EQ(e.Delete(0), -1);
    EXPECT_TRUE(e.Values().empty());
    ContourLevelEditor all({5, 6});
    all.DeleteAll();
    EXPECT_TRUE(all.Values().empty());
}

TEST(ContourLevelEditor, EntriesShowDecimalsOnlyWhenNeeded) {
    const ContourLevelEditor e({-212.5f, -200.0f, 0.25f});
    EXPECT_EQ(e.EntryTexts(), (std::vector<std::string>{"-212.500", "-200", "0.250"}));
}

}  // namespace
}  // namespace corvane
