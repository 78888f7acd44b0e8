#pragma once

#include <string>

namespace corvane {

enum class NotifyIcon { Information, Warning, Error, Question };

// How a core flow tells the user something in the middle of its work. The
// desktop program shows a message box; the command line prints to stderr;
// tests record. Texts are UTF-8.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void Notify(const std::string& caption, const std::string& text, NotifyIcon icon) = 0;
};

}  // namespace corvane
