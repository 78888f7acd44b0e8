#pragma once

#include <memory>

class QGuiApplication;

namespace corvane::cli {

// The subcommands that draw (charts, printed pages) need Qt's font and image
// machinery, which needs an application object. The command line runs on
// machines without a display, so the platform is the offscreen one unless
// the caller chose another with QT_QPA_PLATFORM. Make one of these at the
// start of such a subcommand; it also maps the program's face names onto the
// installed fonts, as the window does.
class OffscreenGui {
public:
    OffscreenGui();
    ~OffscreenGui();
    OffscreenGui(const OffscreenGui&) = delete;
    OffscreenGui& operator=(const OffscreenGui&) = delete;

private:
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace corvane::cli
