#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/Notifier.h"

namespace corvane::testing {

// Keeps every message; safe to call from worker threads.
class RecordingNotifier final : public Notifier {
public:
    struct Message {
        std::string caption;
        std::string text;
        NotifyIcon icon;
    };

    void Notify(const std::string& caption, const std::string& text, NotifyIcon icon) override {
        std::lock_guard lock(mutex_);
        messages_.push_back({caption, text, icon});
    }

    std::vector<Message> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<std::string> Texts() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> texts;
        for (const Message& m : messages_) {
            texts.push_back(m.text);
        }
        return texts;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
};

}  // namespace corvane::testing
