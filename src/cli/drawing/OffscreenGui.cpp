#include "drawing/OffscreenGui.h"

#include <QGuiApplication>

#include "render/RenderFonts.h"

namespace corvane::cli {
namespace {

int argcStore = 1;
char argv0[] = "corvane-cli";
char* argvStore[] = {argv0, nullptr};

}  // namespace

OffscreenGui::OffscreenGui() {
    if (QGuiApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app_ = std::make_unique<QGuiApplication>(argcStore, argvStore);
    }
    render::InstallFontSubstitutions();
}

OffscreenGui::~OffscreenGui() = default;

}  // namespace corvane::cli
