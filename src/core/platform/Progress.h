#pragma once

#include <atomic>

namespace corvane {

// A cancel request shared between the thread that asks and the worker that
// polls it.
class CancelToken {
public:
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    void Reset() { cancelled_.store(false, std::memory_order_relaxed); }
    bool IsCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
};

// Progress (0..100) of a long computation, and whether it should stop. Long
// kernels take one of these; the desktop adapts it to the status-bar
// progress bar, the command line to stderr, tests to a recorder.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // May be called from worker threads.
    virtual void SetProgress(int percent) = 0;
    virtual bool IsCancelled() const = 0;
};

}  // namespace corvane
