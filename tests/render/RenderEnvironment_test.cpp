#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "render/RenderFonts.h"

namespace {

// The painters measure and draw text, which needs an application object;
// the tests draw offscreen as the command line does.
class RenderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        render::InstallFontSubstitutions();
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[12] = "test_render";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(std::make_unique<RenderEnvironment>().release());

}  // namespace
