#pragma once

#include <functional>

namespace corvane {

// The number of worker threads the kernels use: all cores.
int DefaultThreadCount();

// Splits [0, count) into `threads` contiguous parts and runs fn(begin, end)
// on each, the last part on the calling thread; returns when all are done.
void ParallelFor(int count, int threads, const std::function<void(int, int)>& fn);

// Runs fn(threadIndex) on `threads` threads (index 0 on the calling thread).
void RunOnThreads(int threads, const std::function<void(int)>& fn);

}  // namespace corvane
