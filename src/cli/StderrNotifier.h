#pragma once

#include <mutex>
#include <ostream>
#include <string>

#include "platform/Notifier.h"

namespace corvane::cli {

// Messages of core flows, one line each on the error stream; callable from
// worker threads.
class StderrNotifier final : public Notifier {
public:
    explicit StderrNotifier(std::ostream& err) : err_(err) {}
    void Notify(const std::string& caption, const std::string& text, NotifyIcon icon) override {
        std::lock_guard lock(mutex_);
        const char* kind = icon == NotifyIcon::Error     ? "error"
                           : icon == NotifyIcon::Warning ? "warning"
                                                         : "note";
        err_ << kind << " [" << caption << "]: " << text;
        if (text.empty() || text.back() != '\n') {
            err_ << "\n";
        }
        err_.flush();
    }

private:
    std::mutex mutex_;
    std::ostream& err_;
};

}  // namespace corvane::cli
