#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>

#include "contour/ParallelFor.h"

namespace corvane {
namespace {

TEST(ParallelFor, AnExceptionInAWorkerReachesTheCallerAfterAllPartsEnded) {
    // Thrown on a worker thread it once terminated the program.
    std::atomic<int> done{0};
    EXPECT_THROW(ParallelFor(8, 4,
                             [&](int begin, int end) {
                                 if (begin <= 5 && 5 < end) {
                                     throw std::bad_alloc();
                                 }
                                 done += end - begin;
                             }),
                 std::bad_alloc);
    EXPECT_EQ(done.load(), 6);

    EXPECT_THROW(RunOnThreads(3,
                              [](int t) {
                                  if (t == 0) {
                                      throw std::runtime_error("on the calling thread");
                                  }
                              }),
                 std::runtime_error);
    int sum = 0;
    ParallelFor(10, 1, [&](int begin, int end) { sum += end - begin; });
    EXPECT_EQ(sum, 10);
}

}  // namespace
}  // namespace corvane
