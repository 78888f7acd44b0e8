#pragma once

// Shared by the gridding and contour benchmarks: wall-clock timing of the
// reference kernels and the process's peak memory.

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace corvane::bench {

template <typename Fn>
double SecondsOf(Fn&& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// CPU time of all the process's threads: on a machine shared with other
// work it shows what the kernel costs when wall-clock time does not.
inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double PeakRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Memory runs set CORVANE_BENCH_NO_REFERENCE=1 so that the reference's own
// allocations do not hide the kernel's peak.
inline bool ReferenceEnabled() {
    const char* v = std::getenv("CORVANE_BENCH_NO_REFERENCE");
    return v == nullptr || v[0] == '\0' || v[0] == '0';
}

}  // namespace corvane::bench
