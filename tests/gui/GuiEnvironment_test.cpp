#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "GuiTestSupport.h"
#include "app/CCorvaneApp.h"
#include "render/RenderFonts.h"

namespace guitest {
namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Settings (the recent-file list) go to a private folder.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc_, argv_);
        QApplication::setOrganizationName(QStringLiteral("CorvaneTest"));
        QApplication::setApplicationName(QStringLiteral("CorvaneTest"));
        render::InstallFontSubstitutions();
    }
    void TearDown() override { app_.reset(); }
    QApplication* app() const { return app_.get(); }

private:
    QTemporaryDir config_;
    int argc_ = 1;
    char name_[9] = "test_gui";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

GuiEnvironment* const environment = static_cast<GuiEnvironment*>(
    ::testing::AddGlobalTestEnvironment(std::make_unique<GuiEnvironment>().release()));

}  // namespace

QApplication& App() {
    return *environment->app();
}

}  // namespace guitest
