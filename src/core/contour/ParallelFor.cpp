#include "contour/ParallelFor.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace corvane {

int DefaultThreadCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min(n, 64u));
}

void RunOnThreads(int threads, const std::function<void(int)>& fn) {
    threads = std::max(threads, 1);
    // An exception escaping a thread would terminate the program: the first
    // one is kept and thrown again here once every thread has finished.
    std::exception_ptr failure;
    std::mutex mutex;
    auto guarded = [&](int t) {
        try {
            fn(t);
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> workers;
        workers.reserve(static_cast<std::size_t>(threads - 1));
        for (int t = 1; t < threads; ++t) {
            workers.emplace_back(guarded, t);
        }
        guarded(0);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void ParallelFor(int count, int threads, const std::function<void(int, int)>& fn) {
    if (count <= 0) {
        return;
    }
    threads = std::clamp(threads, 1, count);
    RunOnThreads(threads, [&](int t) {
        const long begin = static_cast<long>(count) * t / threads;
        const long end = static_cast<long>(count) * (t + 1) / threads;
        fn(static_cast<int>(begin), static_cast<int>(end));
    });
}

}  // namespace corvane
