#include "drawing/OffscreenGui.h"

#include <QGuiApplication>

#include "render/RenderFonts.h"

namespace corvane::cli {
namespace {

// Without a desktop session Qt warns on every run that it has no runtime
// directory; the command line has no use for one.
QtMessageHandler previousHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    }
}

int argcStore = 1;
char argv0[] = "corvane-cli";
char* argvStore[] = {argv0, nullptr};

}  // namespace

OffscreenGui::OffscreenGui() {
    if (QGuiApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        previousHandler = qInstallMessageHandler(QuietHandler);
        app_ = std::make_unique<QGuiApplication>(argcStore, argvStore);
    }
    render::InstallFontSubstitutions();
}

OffscreenGui::~OffscreenGui() = default;

}  // namespace corvane::cli
