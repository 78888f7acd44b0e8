#pragma once

#include <algorithm>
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
        // A message box shows the detail of a message (the file and the
        // reason) on a line of its own; here every message is one line.
        std::string line = text;
        while (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        std::replace(line.begin(), line.end(), '\n', ' ');
        err_ << kind << " [" << caption << "]: " << line << "\n";
        err_.flush();
    }

private:
    std::mutex mutex_;
    std::ostream& err_;
};

}  // namespace corvane::cli
