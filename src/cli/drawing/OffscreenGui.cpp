#include "drawing/OffscreenGui.h"

#include <QGuiApplication>
#include <QString>

#include "render/RenderFonts.h"

namespace corvane::cli {
namespace {

int argcStore = 1;
char argv0[] = "corvane-cli";
char* argvStore[] = {argv0, nullptr};

QtMessageHandler previousHandler = nullptr;

// A command-line run outside a desktop session has no runtime directory, and
// Qt says so on every run although nothing here needs one. Only that notice
// is dropped; everything else reaches stderr as before.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    if (previousHandler) {
        previousHandler(type, context, message);
    }
}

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
