#pragma once

#include <functional>

namespace corvane {

// The number of worker threads the kernels use: all cores.
int DefaultThreadCount();

// Splits [0, count) into `threads` contiguous parts and runs fn(begin, end)
// on each, the first part on the calling thread; returns when all are done.
// An exception thrown by any part (std::bad_alloc among them) is thrown
// again to the caller once all parts have ended.
void ParallelFor(int count, int threads, const std::function<void(int, int)>& fn);

// Runs fn(threadIndex) on `threads` threads (index 0 on the calling thread),
// passing an exception on as ParallelFor does.
void RunOnThreads(int threads, const std::function<void(int)>& fn);

}  // namespace corvane
